/*
 * Decides at scene start whether the criminal takes part at all, then handles its capture. The
 * first frame reads the selected task from the preferences and switches the route and this object
 * on or off together. When the player enters the trigger, the body is frozen, the views are
 * swapped and CollisionFlage is raised, which WayPointControler reads at the end of the route.
 * ClosedBustedController runs later by name, so that name must match the one in Describe.
 */
#include "game/world/pursuit/enemy_script.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/gameplay/target_helpers.h"

namespace game {

namespace {

constexpr int32_t kChaseLevel = 5;

}  // namespace

void EnemyScript::Describe(engine::ClassInfo<EnemyScript>& c) {
    c.Field("BustedController", &EnemyScript::BustedController)
        .Field("PausedController", &EnemyScript::PausedController)
        .Field("GamePlayController", &EnemyScript::GamePlayController)
        .Field("CriminalAnim", &EnemyScript::CriminalAnim)
        .Field("CollisionFlage", &EnemyScript::CollisionFlage)
        .Field("wayPoints", &EnemyScript::wayPoints)
        .Field("Lnum", &EnemyScript::Lnum)
        .Operation("ClosedBustedController", &EnemyScript::ClosedBustedController)
        .Operation("PausedClick", &EnemyScript::PausedClick);
}

void EnemyScript::OnFirstFrame() {
    Lnum = Prefs(GetWorld()).Get(keys::kSelectedTask);
    const bool chase = Lnum == kChaseLevel;
    // Task 5 switches both on; task 3, for example, switches both off.
    SetActiveIfSet(wayPoints, chase);
    Owner().SetActive(chase);
}

void EnemyScript::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* body = Owner().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    SetActiveIfSet(BustedController, true);
    if (engine::GameObject* camera = GetWorld().Find("VdynMainCamera")) camera->SetActive(false);
    CallLater("ClosedBustedController", 1.0f);
    SetActiveIfSet(CriminalAnim, true);
    // Nothing in this class lowers the flag again, so a caught criminal can no longer bring up the
    // time's-up display.
    CollisionFlage = true;
}

void EnemyScript::ClosedBustedController() {
    SetActiveIfSet(BustedController, false);
}

void EnemyScript::PausedClick() {
    SetActiveIfSet(BustedController, false);
}

}  // namespace game
