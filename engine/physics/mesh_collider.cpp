/*
 * Hands the physics a mesh name and, when corners were given in code, a pointer to this collider's
 * own list.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::Describe(ClassInfo<MeshCollider>& c) {
    c.Field("mesh", &MeshCollider::mesh_);
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    if (!triangles_.empty()) shape.triangles = &triangles_;
    shape.meshName = mesh_.Name();
    return shape;
}

}  // namespace engine
