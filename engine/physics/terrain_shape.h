#pragma once

// Bullet's height field, with the ground under a box or a ray found without reading every corner.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

namespace engine {

// A height field of float heights along X then Z, Y up, split into triangles as Bullet splits
// them by default. Bullet finds the triangles a box reaches by reading every corner under the
// box through a virtual call, and then drops each triangle lying wholly above or below the box;
// a car on a road lies above the ground under it, so nearly all of them are dropped. This shape
// keeps the lowest and highest corner of each block of cells, passes over the blocks whose range
// the box misses, and hands on every other triangle exactly as Bullet does: the same corners, to
// the bit, with the same numbers, in the same order.
class TerrainShape : public btHeightfieldTerrainShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // The heights are read in place and must outlive the shape.
    TerrainShape(int columns, int rows, const float* heights, float minHeight, float maxHeight);

    void setLocalScaling(const btVector3& scaling) override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // Whether a ray from `from` to `to` (in the shape's space) surely meets none of its triangles
    // closer than `fraction` of its way, the closest hit it has already. A wheel's ray meets the
    // road first and stops there, above the ground under the road, which Bullet would still walk.
    // Sure means with room to spare for Bullet's tolerance at a triangle's edges and for rounding:
    // when the answer is no, Bullet's own test is to be asked.
    bool MissesBefore(const btVector3& from, const btVector3& to, btScalar fraction) const;

private:
    static constexpr int kBlockCells = 4;  // a block is this many cells along each side

    // A corner where btHeightfieldTerrainShape::getVertex puts it, to the bit.
    btVector3 Corner(int x, int z) const {
        btVector3 corner((-m_width / btScalar(2.0)) + x, heights_[z * m_heightStickWidth + x] - m_localOrigin.getY(),
                         (-m_length / btScalar(2.0)) + z);
        corner *= m_localScaling;
        return corner;
    }
    void MeasureBlocks();

    const float* heights_;
    btVector3 inverseScaling_{1, 1, 1};
    int blockColumns_ = 0;
    // The lowest and highest corner of each block, by rows of blocks; a block's corners include
    // those on its far edges, which it shares with its neighbours.
    std::vector<Range> blocks_;
};

}  // namespace engine
