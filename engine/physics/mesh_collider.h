#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/type_desc.h"
#include "engine/physics/static_collider.h"

namespace engine {

// Static triangle geometry for terrain and roads: the triangles of the named mesh (through the
// physics world's mesh source), or triangles given in code. It never moves with a body; a
// scene that moves its object moves the geometry with it.
class MeshCollider : public StaticCollider {
public:
    static void Describe(ClassInfo<MeshCollider>& c);

    ColliderShape Shape() const override;

    const AssetName& Mesh() const { return mesh_; }
    // Three corners per triangle, in the object's local space; replaces the named mesh.
    void SetTriangles(std::vector<glm::vec3> corners) {
        triangles_ = std::move(corners);
        ShapeChanged();
    }

private:
    Asset<AssetKind::Mesh> mesh_;
    std::vector<glm::vec3> triangles_;
};

}  // namespace engine
