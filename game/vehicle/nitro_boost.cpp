/*
 * Runs a boost from press to empty gauge: StartBoost opens it, OnFrame pushes the vehicle and
 * spends the gauge, and Finish closes it. The gauge's fill amount is the only fuel count, so a
 * refill during a boost changes how long it lasts.
 */
#include "game/vehicle/nitro_boost.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/vehicle/boots.h"

namespace game {

namespace {

engine::Camera* MainLens(const engine::World& world) {
    engine::GameObject* main = world.FindWithTag("MainCamera");
    return main ? main->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

void NitroBoost::Describe(engine::ClassInfo<NitroBoost>& c) {
    c.Field("gauge", &NitroBoost::gauge)
        .Field("button", &NitroBoost::button)
        .Field("force", &NitroBoost::force)
        .Field("secondsOfFullGauge", &NitroBoost::secondsOfFullGauge)
        .Operation("StartBoost", &NitroBoost::StartBoost);
}

void NitroBoost::OnFirstFrame() {
    // The field's initial 0 means no view has been recorded, and Finish then leaves the camera
    // alone.
    if (engine::Camera* lens = MainLens(GetWorld())) restoreFieldOfView_ = lens->FieldOfView();
}

void NitroBoost::StartBoost() {
    if (boosting_ || !gauge || gauge->FillAmount() <= 0.0f) return;
    boosting_ = true;
    // Taken before the button's camera effect widens the view, so it can be given back; a view
    // left wide by an earlier press is not the player's own.
    if (engine::Camera* lens = MainLens(GetWorld());
        lens && lens->FieldOfView() != Boots::kBoostFieldOfView)
        restoreFieldOfView_ = lens->FieldOfView();
}

void NitroBoost::OnFrame() {
    if (!boosting_) return;
    // Losing the gauge ends the boost through Finish as well, so the view is still given back.
    if (!gauge) {
        Finish();
        return;
    }
    const float dt = Time().DeltaTime();
    if (engine::GameObject* player = GetWorld().FindWithTag("Player"))
        if (auto* body = player->GetComponent<engine::Rigidbody>())
            body->AddRelativeForce({0.0f, 0.0f, force});
    // With secondsOfFullGauge at 3, a half-filled gauge burns out in 1.5 seconds. The floor of
    // 0.01 keeps a setting of zero from dividing by zero.
    gauge->SetFillAmount(
        std::max(0.0f, gauge->FillAmount() - dt / std::max(secondsOfFullGauge, 0.01f)));
    if (gauge->FillAmount() <= 0.0f) Finish();
}

void NitroBoost::Finish() {
    boosting_ = false;
    if (button) button->SetInteractable(false);
    if (engine::Camera* lens = MainLens(GetWorld()); lens && restoreFieldOfView_ > 0.0f)
        lens->SetFieldOfView(restoreFieldOfView_);
}

}  // namespace game
