#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Describe(ClassInfo<BoxCollider>& c) {
    c.Field("size", &BoxCollider::size_)
        .Field("center", &BoxCollider::center_)
        .Field("isTrigger", &BoxCollider::isTrigger_);
}

}  // namespace engine
