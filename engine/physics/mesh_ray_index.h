#pragma once

// Short rays against a large triangle mesh, answered from a grid over its bounding tree.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Bullet's own bounding tree of a triangle mesh, built as btBvhTriangleMeshShape builds it, with a
// grid across (x, z) listing, for each cell, the leaves whose boxes reach into it. Bullet walks
// a ray down from the root of the tree; on a road network of tens of thousands of triangles a
// wheel's ray, a few tens of centimetres long, visits about a hundred nodes on the way. Here the
// ray meets only the leaves of its cells, each through the tree's own test and in the tree's
// order. A leaf the walk reaches passes that test, and one that passes it lies under nodes that
// pass it too, so the triangles tested, and their order, are the walk's.
class MeshRayIndex : public btOptimizedBvh {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // Meshes smaller than this are left to Bullet's walk, which is short for them.
    static constexpr int kMinimumTriangles = 1024;

    // Builds the tree over the shape's mesh and gives it to the shape, which was made without
    // one; the shape uses it for everything else as it would its own.
    static std::unique_ptr<MeshRayIndex> BuildFor(btBvhTriangleMeshShape& shape);

    // What btBvhTriangleMeshShape::performRaycast does, from `from` to `to` in the mesh's space.
    void Raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to) const;

    // A part of the mesh's arrays, which stay where they are for as long as the shape.
    struct Part {
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexStride = 0, indexStride = 0;
        PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    };

private:
    void ReadParts();
    void BuildGrid();
    int CellX(unsigned short quantized) const { return int((uint32_t(quantized) * uint32_t(columns_)) >> 16); }
    int CellZ(unsigned short quantized) const { return int((uint32_t(quantized) * uint32_t(rows_)) >> 16); }

    const btStridingMeshInterface* mesh_ = nullptr;
    std::vector<Part> parts_;
    int columns_ = 1, rows_ = 1;
    std::vector<uint32_t> cellStart_;  // the leaves of cell c are leaves_[cellStart_[c], cellStart_[c + 1])
    std::vector<int> leaves_;          // node indices, ascending within a cell
    mutable std::vector<int> gathered_;  // a ray's leaves over several cells, kept for its room
};

// A ray's hits on a large mesh, as btCollisionWorld::rayTestSingle reports them: the callback
// MeshRayIndex::Raycast is given in place of the one rayTestSingle would make.
struct MeshHits : btTriangleRaycastCallback {
    MeshHits(const btVector3& from, const btVector3& to, const btCollisionObject& object,
             btCollisionWorld::RayResultCallback& result)
        : btTriangleRaycastCallback(from, to, result.m_flags), object_(object), result_(result) {
        m_hitFraction = result.m_closestHitFraction;
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo where;
        where.m_shapePart = part;
        where.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult hit(&object_, &where, object_.getWorldTransform().getBasis() * normal,
                                             fraction);
        return result_.addSingleResult(hit, true);
    }
    const btCollisionObject& object_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace engine
