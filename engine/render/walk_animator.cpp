/*
 * Swings a figure's limbs by the level distance its object covers between frames. OnCreate must
 * run first: it stores each limb's rest rotation and the starting position. OnFrame turns distance
 * into phase and speed into eased amplitude, then sets each limb afresh from its rest rotation.
 */
#include "engine/render/walk_animator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/world.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318531f;
// How quickly the swing follows a change of pace, per second.
constexpr float kEase = 8.0f;

}  // namespace

void WalkAnimator::Describe(ClassInfo<WalkAnimator>& c) {
    c.Field("leftArm", &WalkAnimator::leftArm_)
        .Field("rightArm", &WalkAnimator::rightArm_)
        .Field("leftLeg", &WalkAnimator::leftLeg_)
        .Field("rightLeg", &WalkAnimator::rightLeg_)
        .Field("swing", &WalkAnimator::swing_)
        .Field("stride", &WalkAnimator::stride_)
        .Field("walkSpeed", &WalkAnimator::walkSpeed_);
}

void WalkAnimator::OnCreate() {
    const std::array<const ObjectRef*, 4> limbs{&leftArm_, &rightArm_, &leftLeg_, &rightLeg_};
    for (size_t i = 0; i < limbs.size(); ++i)
        if (*limbs[i]) rest_[i] = (*limbs[i])->LocalRotation();
    lastPosition_ = Owner().Position();
}

void WalkAnimator::OnFrame() {
    const float dt = Time().DeltaTime();
    const glm::vec3 position = Owner().Position();
    const float travelled =
        glm::length(glm::vec2(position.x - lastPosition_.x, position.z - lastPosition_.z));
    lastPosition_ = position;
    // The position is already updated, so movement in a frame without time is dropped.
    if (dt <= 0.0f) return;
    // With walkSpeed 2, 0.02 metres in 0.02 seconds is 1 metre a second and gives 0.5; a sudden
    // jump counts as 1.
    const float pace = std::clamp(travelled / dt / std::max(walkSpeed_, 0.01f), 0.0f, 1.0f);
    amplitude_ += (pace - amplitude_) * std::min(1.0f, kEase * dt);
    // At a stride of 1.4, 0.35 metres adds a quarter turn.
    phase_ = std::fmod(phase_ + travelled / std::max(stride_, 0.01f) * kTwoPi, kTwoPi);
    angle_ = std::sin(phase_) * swing_ * amplitude_;

    // The order must match OnCreate, as rest_ goes by index.
    const std::array<std::pair<const ObjectRef*, float>, 4> limbs{
        {{&leftArm_, -angle_}, {&rightArm_, angle_}, {&leftLeg_, angle_}, {&rightLeg_, -angle_}}};
    for (size_t i = 0; i < limbs.size(); ++i)
        if (GameObject* limb = limbs[i].first->Get())
            limb->SetLocalRotation(
                rest_[i] * glm::angleAxis(glm::radians(limbs[i].second), glm::vec3(1, 0, 0)));
}

}  // namespace engine
