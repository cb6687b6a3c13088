/*
 * Turns the player's touch into a delayed hand-over to the next checkpoint. OnTriggerEnter gives
 * the instant feedback, then uses the stored selected task to queue either Reset or, in the
 * scripted level, showJanta and PausedClick. Reset does the lasting work: it removes this object,
 * wakes the next one and informs the counter, the timer and, when final, the gameplay object. The
 * queued calls go by the operation names registered in Describe.
 */
#include "game/gameplay/check_point_controller.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/gameplay/target_helpers.h"

namespace game {

namespace {
// The level whose checkpoint opens a scripted scene instead of counting.
constexpr int32_t kScriptedLevel = 3;
}  // namespace

void CheckPointController::Describe(engine::ClassInfo<CheckPointController>& c) {
    c.Field("NextCheckPoint", &CheckPointController::NextCheckPoint)
        .Field("NextCPTime", &CheckPointController::NextCPTime)
        .Field("isFinal", &CheckPointController::isFinal)
        .Field("CPH", &CheckPointController::CPH)
        .Field("gameplay", &CheckPointController::gameplay)
        .Field("ChTimer", &CheckPointController::ChTimer)
        .Field("RealsePerSonScreen", &CheckPointController::RealsePerSonScreen)
        .Field("PausedScreen", &CheckPointController::PausedScreen)
        .Field("Janta", &CheckPointController::Janta)
        .Field("Tick", &CheckPointController::Tick)
        .Operation("Reset", &CheckPointController::Reset)
        .Operation("showJanta", &CheckPointController::showJanta)
        .Operation("PausedClick", &CheckPointController::PausedClick);
}

void CheckPointController::OnFirstFrame() {
    // The tick sounds by being switched on, so it waits switched off.
    if (Tick) Tick->Owner().SetActive(false);
}

void CheckPointController::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (Tick) Tick->Owner().SetActive(true);
    // Only the mesh goes for now; the object stays until Reset has passed things on.
    if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    Log().Write("CheckPointController: reached " + Owner().Name());
    if (Prefs(GetWorld()).Get(keys::kSelectedTask) != kScriptedLevel) {
        CallLater("Reset", 0.2f);
        return;
    }
    Log().Write("CheckPointController: scripted checkpoint of level 3");
    SetActiveIfSet(RealsePerSonScreen, true);
    // Both delays count from the arrival, so the screen shown by showJanta has 5 seconds before
    // PausedClick adds its own. Reset is not queued on this path, so nothing is counted or
    // destroyed here.
    CallLater("showJanta", 2.0f);
    CallLater("PausedClick", 7.0f);
}

void CheckPointController::Reset() {
    // Destruction is delayed, so the owner is still usable below: touched at 0 s, Reset at 0.2 s,
    // gone at about 0.4 s.
    GetWorld().Destroy(Owner(), 0.2f);
    SetActiveIfSet(NextCheckPoint, true);
    if (isFinal) {
        if (engine::GameObject* controller = gameplay.Get()) {
            Log().Write("CheckPointController: " + Owner().Name() +
                        " is final, JeepGameCompleted to " + controller->Name());
            controller->SendMessage(messages::kJeepGameCompleted);
        } else {
            Log().Write("CheckPointController: " + Owner().Name() +
                        " is final, but no gameplay to tell");
        }
    }
    if (CPH) CPH->UpdateTargetCount();
    if (ChTimer) ChTimer->StartTimer(NextCPTime);
}

void CheckPointController::showJanta() {
    SetActiveIfSet(RealsePerSonScreen, false);
    SetActiveIfSet(Janta, true);
}

void CheckPointController::PausedClick() {
    SetActiveIfSet(PausedScreen, true);
}

}  // namespace game
