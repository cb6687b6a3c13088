/*
 * Names the box's fields for its class description and turns its size into a ColliderShape.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Describe(ClassInfo<BoxCollider>& c) {
    c.Field("size", &BoxCollider::size_)
        .Field("center", &BoxCollider::center_)
        .Field("isTrigger", &BoxCollider::isTrigger_)
        .Field("detectsScenery", &BoxCollider::detectsScenery_);
}

// The centre is not in the shape; Center() gives it separately.
ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.size = size_;
    return shape;
}

}  // namespace engine
