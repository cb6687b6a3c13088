#include "engine/physics/rigidbody.h"

namespace engine {

void Rigidbody::Describe(ClassInfo<Rigidbody>& c) {
    c.Field("mass", &Rigidbody::mass_).Field("isKinematic", &Rigidbody::isKinematic_);
}

void Rigidbody::ClearPendingForces() {
    pendingRelativeForce_ = glm::vec3(0.0f);
    pendingRelativeTorque_ = glm::vec3(0.0f);
}

}  // namespace engine
