/*
 * Fills one registry with the engine's component classes first, then with the game's.
 */
#include "app/all_components.h"

#include "engine/engine_components.h"
#include "game/game_components.h"

namespace app {

void RegisterAllComponents(engine::Registry& registry) {
    engine::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
}

}  // namespace app
