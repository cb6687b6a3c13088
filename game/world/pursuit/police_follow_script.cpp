/*
 * Keeps the car-AI driver supplied with a target and tracks the reset marker, which ResetPos uses
 * when it is called by name.
 */
#include "game/world/pursuit/police_follow_script.h"

#include "engine/core/world.h"

namespace game {

void PoliceFollowScript::Describe(engine::ClassInfo<PoliceFollowScript>& c) {
    c.Field("jeep", &PoliceFollowScript::jeep)
        .Field("CarAiScript", &PoliceFollowScript::CarAiScript)
        .Field("PoliceCar", &PoliceFollowScript::PoliceCar)
        .Field("PoliceCarResetPoint", &PoliceFollowScript::PoliceCarResetPoint)
        .Operation("ResetPos", &PoliceFollowScript::ResetPos);
}

void PoliceFollowScript::OnFrame() {
    // Looked up every frame, so ResetPos follows a marker that changes; without one the reference
    // is emptied and ResetPos does nothing.
    engine::GameObject* marker = GetWorld().FindWithTag("PoliceResetPoint");
    PoliceCarResetPoint = marker ? marker->Ref() : engine::ObjectRef();
    if (!jeep)
        if (engine::GameObject* player = GetWorld().FindWithTag("Player")) jeep = player->Ref();
    engine::GameObject* chasePoint = jeep ? jeep->Child(0) : nullptr;
    // The driver is given a target only when its current one differs, not on every frame.
    if (CarAiScript && chasePoint && CarAiScript->Target() != chasePoint)
        CarAiScript->SetTarget(chasePoint);
}

void PoliceFollowScript::ResetPos() {
    if (PoliceCar && PoliceCarResetPoint) PoliceCar->SetPosition(PoliceCarResetPoint->Position());
}

}  // namespace game
