#pragma once

#include <string_view>

namespace engine {
class GameObject;
class World;
}

namespace game {

// Tells the gameplay controller (the object named "GamePlayController") that the level is lost,
// and by what (see TruckGamePlay::LevelLostBy), so the failed panel can say why. Without such an
// object the report is dropped, as every message without a receiver is.
void SendGameOver(engine::World& world, std::string_view cause);

// The object tagged "Gameplay" hears it instead: how props report.
void SendGameOverToGameplayTag(engine::World& world, std::string_view cause);

// Tells the controller on `controller` what lost the level, then that it is lost.
void SendGameOverTo(engine::GameObject& controller, std::string_view cause);

}  // namespace game
