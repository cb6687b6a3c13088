#pragma once

namespace engine {
class Registry;
}

namespace game {

// The one list of the game's component classes.
void RegisterGameComponents(engine::Registry& registry);

}  // namespace game
