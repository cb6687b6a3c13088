#include "engine/physics/terrain_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond a few cells a ray is left to Bullet: the test would cost about what it spares.
constexpr int kMostCellsTested = 16;

// The room MissesBefore leaves, in the shape's units (metres) and per metre of the cells' extent.
// Bullet counts a hit up to 1/10,000 of a triangle's height outside its edges; on ground as
// steep as a cliff a point that far outside can sit higher than any corner by the slope times
// that much, which the second factor allows for ten times over.
constexpr btScalar kRoom = 0.005f;
constexpr btScalar kEdgeRoomPerMetre = 0.001f;

bool Beside(const btHeightfieldTerrainShape::Range& range, const btHeightfieldTerrainShape::Range& other) {
    return !range.overlaps(other);
}

}  // namespace

TerrainShape::TerrainShape(int columns, int rows, const float* heights, float minHeight, float maxHeight)
    : btHeightfieldTerrainShape(columns, rows, heights, btScalar(1), minHeight, maxHeight, 1, PHY_FLOAT, false),
      heights_(heights) {
    MeasureBlocks();
}

void TerrainShape::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    MeasureBlocks();
}

void TerrainShape::MeasureBlocks() {
    inverseScaling_ = btVector3(1, 1, 1) / m_localScaling;
    const int cellColumns = m_heightStickWidth - 1, cellRows = m_heightStickLength - 1;
    blockColumns_ = (cellColumns + kBlockCells - 1) / kBlockCells;
    const int blockRows = (cellRows + kBlockCells - 1) / kBlockCells;
    blocks_.assign(size_t(blockColumns_) * size_t(blockRows), Range(BT_LARGE_FLOAT, -BT_LARGE_FLOAT));
    for (int z = 0; z < m_heightStickLength; ++z)
        for (int x = 0; x < m_heightStickWidth; ++x) {
            const btScalar y = Corner(x, z).getY();
            // A corner on a block's edge belongs to the blocks on both sides of it.
            for (int bz = std::max(0, (z - 1) / kBlockCells); bz <= std::min(blockRows - 1, z / kBlockCells); ++bz)
                for (int bx = std::max(0, (x - 1) / kBlockCells); bx <= std::min(blockColumns_ - 1, x / kBlockCells);
                     ++bx) {
                    Range& block = blocks_[size_t(bz) * size_t(blockColumns_) + size_t(bx)];
                    block.min = btMin(block.min, y);
                    block.max = btMax(block.max, y);
                }
        }
}

// btHeightfieldTerrainShape::processAllTriangles for this shape's kind of field (Y up, quads split
// from (x, z + 1) to (x + 1, z), winding as given), with the blocks the box's height misses passed
// over: every triangle in them lies above or below the box, which Bullet drops.
void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
    const btVector3 inverseScaling(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
    btVector3 localAabbMin = aabbMin * inverseScaling;
    btVector3 localAabbMax = aabbMax * inverseScaling;
    localAabbMin += m_localOrigin;
    localAabbMax += m_localOrigin;
    int quantizedAabbMin[3], quantizedAabbMax[3];
    quantizeWithClamp(quantizedAabbMin, localAabbMin, 0);
    quantizeWithClamp(quantizedAabbMax, localAabbMax, 1);
    const int startX = std::max(0, quantizedAabbMin[0] - 1);
    const int endX = std::min(m_heightStickWidth - 1, quantizedAabbMax[0] + 1);
    const int startZ = std::max(0, quantizedAabbMin[2] - 1);
    const int endZ = std::min(m_heightStickLength - 1, quantizedAabbMax[2] + 1);

    const Range boxUpRange(aabbMin[1], aabbMax[1]);
    for (int z = startZ; z < endZ; ++z) {
        const Range* blockRow = blocks_.data() + size_t(z / kBlockCells) * size_t(blockColumns_);
        for (int x = startX; x < endX; ++x) {
            if (Beside(blockRow[x / kBlockCells], boxUpRange)) continue;
            btVector3 corners[3] = {Corner(x, z), Corner(x, z + 1), Corner(x + 1, z)};
            Range upRange(btMin(corners[0].getY(), btMin(corners[1].getY(), corners[2].getY())),
                          btMax(corners[0].getY(), btMax(corners[1].getY(), corners[2].getY())));
            if (upRange.overlaps(boxUpRange)) callback->processTriangle(corners, 2 * x, z);
            // The second triangle keeps the first's array, as Bullet's does, and its height range
            // takes in all four corners, as Bullet's does.
            corners[0] = corners[2];
            corners[2] = Corner(x + 1, z + 1);
            upRange.min = btMin(upRange.min, corners[2].getY());
            upRange.max = btMax(upRange.max, corners[2].getY());
            if (upRange.overlaps(boxUpRange)) callback->processTriangle(corners, 2 * x + 1, z);
        }
    }
}

bool TerrainShape::MissesBefore(const btVector3& from, const btVector3& to, btScalar fraction) const {
    const btVector3 end = from + (to - from) * fraction;
    btVector3 low = from, high = from;
    low.setMin(end);
    high.setMax(end);
    const btScalar cellX = btFabs(m_localScaling.getX()), cellZ = btFabs(m_localScaling.getZ());
    const btScalar aside = kRoom + kEdgeRoomPerMetre * (cellX + cellZ);
    // The cells a hit on that piece of the ray can lie in, a little beyond its ends included.
    const auto cells = [](btScalar a, btScalar b, btScalar inverseScaling, btScalar origin, int cellCount, int& first,
                          int& last) {
        btScalar u = a * inverseScaling + origin, v = b * inverseScaling + origin;
        if (u > v) std::swap(u, v);
        // Clamped first, so that the conversions are defined; truncation is the floor from -1 up.
        first = std::max(0, int(std::clamp(u, btScalar(0), btScalar(cellCount))));
        last = std::min(cellCount - 1, int(std::clamp(v, btScalar(-1), btScalar(cellCount)) + 1) - 1);
    };
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    cells(low.getX() - aside, high.getX() + aside, inverseScaling_.getX(), m_localOrigin.getX(), m_heightStickWidth - 1,
          x0, x1);
    cells(low.getZ() - aside, high.getZ() + aside, inverseScaling_.getZ(), m_localOrigin.getZ(),
          m_heightStickLength - 1, z0, z1);
    if (x0 > x1 || z0 > z1) return true;  // beside the field, where it has no triangles
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCellsTested) return false;
    btScalar top = -BT_LARGE_FLOAT, bottom = BT_LARGE_FLOAT;
    for (int z = z0; z <= z1 + 1; ++z) {
        const float* row = heights_ + z * m_heightStickWidth;
        for (int x = x0; x <= x1 + 1; ++x) {
            const btScalar y = (row[x] - m_localOrigin.getY()) * m_localScaling.getY();
            top = btMax(top, y);
            bottom = btMin(bottom, y);
        }
    }
    const btScalar span = top - bottom, flattest = btMax(btMin(cellX, cellZ), btScalar(SIMD_EPSILON));
    const btScalar above = kRoom + kEdgeRoomPerMetre * (cellX + cellZ + span) * (1 + span / flattest);
    return low.getY() > top + above;
}

}  // namespace engine
