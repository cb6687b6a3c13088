#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace engine {

// A body the physics moves. Forces and torques are collected in the body's own frame, as they
// were asked for, and wait there for the next physics step to apply and clear them.
class Rigidbody : public Component {
public:
    static void Describe(ClassInfo<Rigidbody>& c);

    float Mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass; }
    // A kinematic body is moved by its transform alone; forces and contacts leave it be.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }

    // In world space, metres per second.
    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }

    // In the body's local axes (+Z forward).
    void AddRelativeForce(const glm::vec3& force) { pendingRelativeForce_ += force; }
    void AddRelativeTorque(const glm::vec3& torque) { pendingRelativeTorque_ += torque; }
    const glm::vec3& PendingRelativeForce() const { return pendingRelativeForce_; }
    const glm::vec3& PendingRelativeTorque() const { return pendingRelativeTorque_; }
    void ClearPendingForces();

private:
    float mass_ = 1.0f;
    bool isKinematic_ = false;

    glm::vec3 velocity_{0.0f};
    glm::vec3 pendingRelativeForce_{0.0f};
    glm::vec3 pendingRelativeTorque_{0.0f};
};

}  // namespace engine
