/*
 * Reports a lost level as two messages to one controller, found either by name or by tag.
 */
#include "game/world/world_messages.h"

#include <string>

#include "engine/core/world.h"
#include "game/core/message_names.h"

namespace game {

void SendGameOverTo(engine::GameObject& controller, std::string_view cause) {
    // The cause goes first, so the receiver already has it when the game-over message arrives. It
    // is copied into a string because a view does not own its text.
    controller.SendMessage(messages::kLevelLostBy, engine::Value(std::string(cause)));
    controller.SendMessage(messages::kGameOver);
}

void SendGameOver(engine::World& world, std::string_view cause) {
    if (engine::GameObject* controller = world.Find("GamePlayController")) SendGameOverTo(*controller, cause);
}

void SendGameOverToGameplayTag(engine::World& world, std::string_view cause) {
    if (engine::GameObject* controller = world.FindWithTag("Gameplay")) SendGameOverTo(*controller, cause);
}

}  // namespace game
