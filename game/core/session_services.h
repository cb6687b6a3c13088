#pragma once

#include <string>

namespace engine {
class SceneManager;
class SettingsStore;
class World;
}  // namespace engine

namespace game {

// The services every game session has: its scene manager and its settings store (and, in every
// world, the trace, the random source and the clock). The session provides them before the
// first object is made and checks them once with MissingSessionService, so game code reaches
// them as references. A world built without them is a programming error, reported by a
// std::logic_error naming the service, never a null dereference.
engine::SceneManager& Scenes(const engine::World& world);
engine::SettingsStore& Store(const engine::World& world);

// The name of the first of those services the world lacks, or empty.
std::string MissingSessionService(const engine::World& world);

}  // namespace game
