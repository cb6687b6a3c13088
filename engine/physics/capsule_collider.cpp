/*
 * Exposes the capsule's settings to the class description and packs them into the ColliderShape
 * handed to the physics.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::Describe(ClassInfo<CapsuleCollider>& c) {
    c.Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_)
        .Field("center", &CapsuleCollider::center_)
        .Field("isTrigger", &CapsuleCollider::isTrigger_)
        .Field("detectsScenery", &CapsuleCollider::detectsScenery_);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    // A direction outside the three axes is pulled to the nearest one: -1 becomes 0 (X) and 7
    // becomes 2 (Z).
    shape.axis = std::clamp<int32_t>(direction_, 0, 2);
    return shape;
}

}  // namespace engine
