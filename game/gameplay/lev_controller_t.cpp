/*
 * Whichever of the player or a rival enters first sets its flag and reports the outcome to the
 * object named GamePlayController.
 */
#include "game/gameplay/lev_controller_t.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/world/world_messages.h"

namespace game {

void LevControllerT::OnTriggerEnter(engine::GameObject& other) {
    Log().Write("race finish reached by " + other.Name() + " tagged " + other.Tag());
    // Read before either flag changes; one set flag shuts both branches, even if no controller was
    // found to tell.
    const bool decided = EnemyWin || PlayerWin;
    engine::GameObject* controller = GetWorld().Find("GamePlayController");
    if (other.CompareTag("RacerCollider") && !decided) {
        EnemyWin = true;
        if (controller) SendGameOverTo(*controller, "Race");
    } else if (other.CompareTag("Player") && !decided) {
        PlayerWin = true;
        if (controller) controller->SendMessage(messages::kFinalGameComplete);
    }
}

}  // namespace game
