#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Image;
class Label;
class MessageName;
class World;
}  // namespace engine

// What every menu panel does to the scene objects its fields name. Every helper skips a reference
// the scene left unset, so a half-wired panel still runs.
namespace game::menus {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

void Show(const engine::ObjectRef& object, bool shown);
void Show(engine::GameObject* object, bool shown);
// The object's own flag: a child counts as shown even while its panel is hidden.
bool IsShown(const engine::GameObject* object);
// Entry `index` of a list of scene objects, or null when the list is shorter.
engine::GameObject* EntryAt(const std::vector<engine::ObjectRef>& list, int32_t index);

// Sends a message by name; the object's components that have no such operation ignore it.
void Send(const engine::ObjectRef& object, const engine::MessageName& message);

engine::Image* ImageOf(const engine::ObjectRef& object);
void SetImageShown(const engine::ObjectRef& object, bool shown);
void Tint(const engine::ObjectRef& object, const glm::vec4& color);
// The label on the object, or the first one below it.
engine::Label* LabelOf(const engine::ObjectRef& object);
void SetText(const engine::ObjectRef& object, std::string text);

// The first object, active or not, that carries a component of the class named.
engine::ObjectRef FindCarrierOf(const engine::World& world, std::string_view className);

}  // namespace game::menus
