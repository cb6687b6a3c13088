#include "game/world/world_messages.h"

#include "engine/core/world.h"

namespace game {

void SendGameOver(engine::World& world) {
    if (engine::GameObject* controller = world.Find("GamePlayController")) controller->SendMessage("GameOver");
}

void SendGameOverToGameplayTag(engine::World& world) {
    if (engine::GameObject* controller = world.FindWithTag("Gameplay")) controller->SendMessage("GameOver");
}

}  // namespace game
