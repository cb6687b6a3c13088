#include "game/game_components.h"

#include "engine/core/registry.h"

namespace game {

void RegisterGameComponents(engine::Registry& /*registry*/) {}

}  // namespace game
