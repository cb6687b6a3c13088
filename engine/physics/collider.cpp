/*
 * Registers the collider with the physics world while it is enabled, and passes shape changes on
 * only while it is registered.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Collider::OnEnable() {
    physics_ = GetWorld().Service<PhysicsWorld>();
    if (physics_) physics_->Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
    physics_ = nullptr;
}

void Collider::ShapeChanged() {
    if (physics_) physics_->Rebuild(*this);
}

}  // namespace engine
