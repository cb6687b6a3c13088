/*
 * Describes the sphere to the physics by kind and radius alone; its centre is not part of the
 * shape and is read through Center().
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::Describe(ClassInfo<SphereCollider>& c) {
    c.Field("radius", &SphereCollider::radius_)
        .Field("center", &SphereCollider::center_)
        .Field("isTrigger", &SphereCollider::isTrigger_)
        .Field("detectsScenery", &SphereCollider::detectsScenery_);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = radius_;
    return shape;
}

}  // namespace engine
