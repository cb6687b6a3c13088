/*
 * Switches the shot's camera on, then leaves the timed part to a coroutine. TransparentCar is
 * hidden and not shown again here.
 */
#include "game/world/triggers/camera_on.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void CameraON::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    SetActiveIfSet(CameraOnOff, true);
    StartSequence(Shot());
}

engine::Sequence CameraON::Shot() {
    SetActiveIfSet(TransparentCar, false);
    GetWorld().Time().SetTimeScale(0.5f);
    // Suspends only this sequence; at half speed, 1.3 seconds of game time last about 2.6 real
    // seconds.
    co_await engine::Wait(1.3f);
    SetActiveIfSet(CameraOnOff, false);
    GetWorld().Time().SetTimeScale(1.0f);
}

}  // namespace game
