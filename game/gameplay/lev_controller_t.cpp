#include "game/gameplay/lev_controller_t.h"

#include "engine/core/world.h"

namespace game {

void LevControllerT::OnTriggerEnter(engine::GameObject& other) {
    Log().Write("race finish reached by " + other.Name() + " tagged " + other.Tag());
    const bool decided = EnemyWin || PlayerWin;
    engine::GameObject* controller = GetWorld().Find("GamePlayController");
    if (other.CompareTag("RacerCollider") && !decided) {
        EnemyWin = true;
        if (controller) controller->SendMessage("GameOver");
    } else if (other.CompareTag("Player") && !decided) {
        PlayerWin = true;
        if (controller) controller->SendMessage("FinalGameComplete");
    }
}

}  // namespace game
