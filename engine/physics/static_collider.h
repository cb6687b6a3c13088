#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// Solid scenery that never joins a body and is never a trigger: triangle meshes, terrain,
// roads. Its shape sits `center_` from its object, in the object's local space.
class StaticCollider : public Collider {
public:
    const glm::vec3& Center() const override { return center_; }
    bool IsTrigger() const override { return false; }
    bool CanJoinBody() const override { return false; }

protected:
    glm::vec3 center_{0.0f};
};

}  // namespace engine
