#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace game {

// Tells the gameplay controller (the object named "GamePlayController") that the level is lost.
// Without such an object the report is dropped, as every message without a receiver is.
void SendGameOver(engine::World& world);

// The object tagged "Gameplay" hears it instead: how props report.
void SendGameOverToGameplayTag(engine::World& world);

}  // namespace game
