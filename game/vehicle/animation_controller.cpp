/*
 * Sets the animator's Direction to -1 once; an object without an animator only gets the trace
 * line.
 */
#include "game/vehicle/animation_controller.h"

#include "engine/core/world.h"
#include "engine/render/animator.h"

namespace game {

void AnimationController::OnFirstFrame() {
    if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->SetFloat("Direction", -1.0f);
    Log().Write("AnimationController " + Owner().Name() + ": Direction -1");
}

}  // namespace game
