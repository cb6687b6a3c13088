#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

// A procedural walk for a figure built of parts: the legs swing about their hips and the arms
// against them, as far as `swing` degrees at `walkSpeed` metres a second and less when slower,
// one full step cycle every `stride` metres travelled. At a standstill the limbs settle back.
// The object's own travel drives it, whatever moves it.
class WalkAnimator : public Component {
public:
    static void Describe(ClassInfo<WalkAnimator>& c);

    float Phase() const { return phase_; }
    // The current swing of the left leg, in degrees (the right one mirrors it).
    float LegSwing() const { return angle_; }

    void OnCreate() override;
    void OnFrame() override;

private:
    ObjectRef leftArm_, rightArm_, leftLeg_, rightLeg_;
    float swing_ = 35.0f;
    float stride_ = 1.4f;
    float walkSpeed_ = 2.0f;

    std::array<glm::quat, 4> rest_{};
    glm::vec3 lastPosition_{0.0f};
    float phase_ = 0.0f;
    float amplitude_ = 0.0f;
    float angle_ = 0.0f;
};

}  // namespace engine
