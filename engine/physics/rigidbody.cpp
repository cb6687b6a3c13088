/*
 * Enters the body in its world's PhysicsWorld when enabled and takes it out when disabled, with
 * `physics_` remembering in between which one holds it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Rigidbody::Describe(ClassInfo<Rigidbody>& c) {
    c.Field("mass", &Rigidbody::mass_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("interpolate", &Rigidbody::interpolate_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("sleepDelay", &Rigidbody::sleepDelay_)
        .Field("startAsleep", &Rigidbody::startAsleep_);
}

void Rigidbody::ClearPendingForces() {
    pendingRelativeForce_ = glm::vec3(0.0f);
    pendingRelativeTorque_ = glm::vec3(0.0f);
}

void Rigidbody::OnEnable() {
    physics_ = GetWorld().Service<PhysicsWorld>();
    if (physics_) physics_->Add(*this);
}

// Removal goes through the pointer OnEnable kept, so a body that found no PhysicsWorld, or has
// since been through ForgetPhysics, skips it.
void Rigidbody::OnDisable() {
    if (physics_) physics_->Remove(*this);
    physics_ = nullptr;
}

}  // namespace engine
