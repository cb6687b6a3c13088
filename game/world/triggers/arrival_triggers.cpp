/*
 * Three triggers share one pattern: the player's entry enables a component that was waiting
 * disabled, either on a referenced object or on the trigger's own.
 */
#include "game/world/triggers/arrival_triggers.h"

#include "engine/core/world.h"
#include "engine/physics/path_follower.h"
#include "engine/render/animator.h"

namespace game {

namespace {

// T selects the component to enable. A null object, or one without a T, is passed over, so callers
// need no check of their own.
template <class T>
void EnableOn(engine::GameObject* object) {
    if (!object) return;
    if (auto* component = object->GetComponent<T>()) component->SetEnabled(true);
}

}  // namespace

void CollidersTouch::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player")) EnableOn<engine::Animator>(Hardle.Get());
}

void MyAnimationControl::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player")) EnableOn<engine::Animator>(&Owner());
}

void PlanHandler::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player")) EnableOn<engine::PathFollower>(Plan.Get());
}

}  // namespace game
