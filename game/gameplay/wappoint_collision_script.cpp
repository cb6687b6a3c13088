/*
 * Turns a "Human" object entering the trigger into a finished level: the walker's animation stops,
 * the door's starts, and a delayed call sends the completion message to the gameplay object.
 */
#include "game/gameplay/wappoint_collision_script.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"

namespace game {

void WappointCollisionScript::Describe(engine::ClassInfo<WappointCollisionScript>& c) {
    c.Field("GameplayControler", &WappointCollisionScript::GameplayControler)
        .Field("leftDoor", &WappointCollisionScript::leftDoor)
        .Operation("GameLevelComplete", &WappointCollisionScript::GameLevelComplete);
}

void WappointCollisionScript::OnFirstFrame() {
    if (leftDoor) otherAnimator = engine::MakeRef(leftDoor->GetComponent<engine::Animator>());
    // The door's animator is held disabled from the first frame, so enabling it in OnTriggerEnter
    // is what starts the opening.
    if (otherAnimator) otherAnimator->SetEnabled(false);
}

void WappointCollisionScript::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Human")) return;
    Log().Write("door reached by " + other.Name());
    // The walking animator is looked up on the first child, not on the object that carries the
    // tag.
    if (engine::GameObject* body = other.Child(0))
        if (auto* walking = body->GetComponent<engine::Animator>()) walking->SetEnabled(false);
    if (otherAnimator) otherAnimator->SetEnabled(true);
    Log().Write("Done");
    CallLater("GameLevelComplete", 2.0f);
}

void WappointCollisionScript::GameLevelComplete() {
    if (GameplayControler) GameplayControler->SendMessage(messages::kFinalGameComplete);
}

}  // namespace game
