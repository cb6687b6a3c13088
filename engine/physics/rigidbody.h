#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace engine {

class PhysicsWorld;

// A body the physics moves. Forces and torques are collected in the body's own frame, as they
// were asked for, and wait there for the next physics step to apply and clear them. The
// colliders on its object and below it make up its shape.
class Rigidbody : public Component {
public:
    static void Describe(ClassInfo<Rigidbody>& c);

    float Mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass; }
    // A kinematic body is moved by its transform alone; forces and contacts leave it be.
    // Becoming kinematic stops the body where it is.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
    bool UsesGravity() const { return useGravity_; }
    // Rendering sees the pose blended between the last two physics steps.
    bool Interpolates() const { return interpolate_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    // A body that has stayed all but still for this long (at least 0.2 s; Bullet's own is 2 s)
    // falls asleep, costing nothing until something touches or pushes it.
    float SleepDelay() const { return sleepDelay_; }
    void SetSleepDelay(float seconds) { sleepDelay_ = seconds; }
    // A prop put down at rest (a stack of crates) sleeps from the start instead of settling.
    bool StartsAsleep() const { return startAsleep_; }

    // In world space, metres per second (radians per second for the angular one), as of the
    // last physics step or as last set.
    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity) {
        velocity_ = velocity;
        velocitySet_ = true;
    }
    glm::vec3 AngularVelocity() const { return angularVelocity_; }

    // In the body's local axes (+Z forward).
    void AddRelativeForce(const glm::vec3& force) { pendingRelativeForce_ += force; }
    void AddRelativeTorque(const glm::vec3& torque) { pendingRelativeTorque_ += torque; }
    const glm::vec3& PendingRelativeForce() const { return pendingRelativeForce_; }
    const glm::vec3& PendingRelativeTorque() const { return pendingRelativeTorque_; }
    void ClearPendingForces();

    void OnEnable() override;
    void OnDisable() override;

    PhysicsWorld* Physics() const { return physics_; }
    void ForgetPhysics() { physics_ = nullptr; }

private:
    friend class PhysicsWorld;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool interpolate_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float sleepDelay_ = 2.0f;
    bool startAsleep_ = false;

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool velocitySet_ = false;
    glm::vec3 pendingRelativeForce_{0.0f};
    glm::vec3 pendingRelativeTorque_{0.0f};
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
