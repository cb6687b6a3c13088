#include "game/world/world_messages.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"

namespace game {

void SendGameOver(engine::World& world) {
    if (engine::GameObject* controller = world.Find("GamePlayController"))
        controller->SendMessage(messages::kGameOver);
}

void SendGameOverToGameplayTag(engine::World& world) {
    if (engine::GameObject* controller = world.FindWithTag("Gameplay"))
        controller->SendMessage(messages::kGameOver);
}

}  // namespace game
