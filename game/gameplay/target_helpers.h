#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace engine {
class GameObject;
class Trace;
class World;
}  // namespace engine

namespace game {

// "current / max", as every target counter shows it.
std::string CountLabel(int32_t current, int32_t max);
void ShowCount(const engine::Ref<engine::Label>& label, int32_t current, int32_t max);

// Switches an optional object; an unset or destroyed one is left alone.
void SetActiveIfSet(const engine::ObjectRef& object, bool active);

// Opens a chain of targets: the first entry goes on, every other entry off. An empty list opens
// nothing and says so, naming `owner`.
void ActivateFirstOnly(const std::vector<engine::ObjectRef>& targets,
                       const engine::GameObject& owner, std::string_view listName,
                       engine::Trace& trace);

}  // namespace game
