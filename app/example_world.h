#pragma once

namespace engine {
class Registry;
class World;
}  // namespace engine

namespace app {

// A tiny stand-in world for the runner until the game's scenes load from files: a clock that
// traces every second of game time and a sequence that slows the game down halfway.
void RegisterExampleComponents(engine::Registry& registry);
void BuildExampleWorld(engine::World& world);

}  // namespace app
