#include "engine/physics/mesh_ray_index.h"

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr float kCellSize = 4.0f;  // metres across: a wheel's ray stays within one or two cells
constexpr int kMaximumCellsAcross = 1024;
// A ray reaching into more cells than this (a long one, or one lying along the ground) is walked
// from the root as Bullet would.
constexpr int kMaximumCellsPerRay = 16;

// The corners of a leaf's triangle, read as btBvhTriangleMeshShape reads them for a ray, from the
// mesh's arrays as it gave them when the index was built: asking it again for them is two
// virtual calls a triangle.
struct TriangleOfLeaf : btNodeOverlapCallback {
    TriangleOfLeaf(std::span<const MeshRayIndex::Part> parts, const btVector3& scaling, btTriangleCallback& callback)
        : parts_(parts), scaling_(scaling), callback_(callback) {}

    void processNode(int part, int triangle) override {
        const MeshRayIndex::Part& arrays = parts_[size_t(part)];
        const unsigned char* face = arrays.indices + triangle * arrays.indexStride;
        btVector3 corners[3];
        for (int j = 2; j >= 0; --j) {
            int index = 0;
            switch (arrays.indexType) {
                case PHY_SHORT: index = reinterpret_cast<const unsigned short*>(face)[j]; break;
                case PHY_UCHAR: index = face[j]; break;
                default: index = int(reinterpret_cast<const unsigned int*>(face)[j]); break;
            }
            if (arrays.vertexType == PHY_FLOAT) {
                const auto* v = reinterpret_cast<const float*>(arrays.vertices + index * arrays.vertexStride);
                corners[j] = btVector3(v[0] * scaling_.getX(), v[1] * scaling_.getY(), v[2] * scaling_.getZ());
            } else {
                const auto* v = reinterpret_cast<const double*>(arrays.vertices + index * arrays.vertexStride);
                corners[j] = btVector3(btScalar(v[0]) * scaling_.getX(), btScalar(v[1]) * scaling_.getY(),
                                       btScalar(v[2]) * scaling_.getZ());
            }
        }
        callback_.processTriangle(corners, part, triangle);
    }

    std::span<const MeshRayIndex::Part> parts_;
    const btVector3& scaling_;
    btTriangleCallback& callback_;
};

}  // namespace

std::unique_ptr<MeshRayIndex> MeshRayIndex::BuildFor(btBvhTriangleMeshShape& shape) {
    auto index = std::make_unique<MeshRayIndex>();
    index->mesh_ = shape.getMeshInterface();
    index->ReadParts();
    index->build(shape.getMeshInterface(), true, shape.getLocalAabbMin(), shape.getLocalAabbMax());
    shape.setOptimizedBvh(index.get(), shape.getLocalScaling());
    index->BuildGrid();
    return index;
}

void MeshRayIndex::ReadParts() {
    const btStridingMeshInterface& mesh = *mesh_;
    parts_.resize(size_t(mesh.getNumSubParts()));
    for (int p = 0; p < mesh.getNumSubParts(); ++p) {
        Part& part = parts_[size_t(p)];
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0, faceCount = 0;
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, part.vertexType, part.vertexStride, &indices,
                                              part.indexStride, faceCount, part.indexType, p);
        part.vertices = vertices;
        part.indices = indices;
        mesh.unLockReadOnlyVertexBase(p);
    }
}

void MeshRayIndex::BuildGrid() {
    const btVector3 extent = m_bvhAabbMax - m_bvhAabbMin;
    columns_ = std::clamp(int(extent.getX() / kCellSize), 1, kMaximumCellsAcross);
    rows_ = std::clamp(int(extent.getZ() / kCellSize), 1, kMaximumCellsAcross);
    cellStart_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
    // Counted first, then filled, in node order, so that each cell lists its leaves ascending.
    auto forEachCellOf = [&](const btQuantizedBvhNode& node, auto&& visit) {
        for (int z = CellZ(node.m_quantizedAabbMin[2]); z <= CellZ(node.m_quantizedAabbMax[2]); ++z)
            for (int x = CellX(node.m_quantizedAabbMin[0]); x <= CellX(node.m_quantizedAabbMax[0]); ++x)
                visit(size_t(z) * size_t(columns_) + size_t(x));
    };
    for (int i = 0; i < m_curNodeIndex; ++i)
        if (m_quantizedContiguousNodes[i].isLeafNode())
            forEachCellOf(m_quantizedContiguousNodes[i], [&](size_t cell) { ++cellStart_[cell + 1]; });
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    leaves_.assign(cellStart_.back(), 0);
    std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < m_curNodeIndex; ++i)
        if (m_quantizedContiguousNodes[i].isLeafNode())
            forEachCellOf(m_quantizedContiguousNodes[i], [&](size_t cell) { leaves_[next[cell]++] = i; });
    // Room for the most a ray can gather, so that play never grows it.
    uint32_t fullest = 0;
    for (size_t c = 0; c + 1 < cellStart_.size(); ++c) fullest = std::max(fullest, cellStart_[c + 1] - cellStart_[c]);
    gathered_.reserve(size_t(fullest) * kMaximumCellsPerRay);
}

void MeshRayIndex::Raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to) const {
    TriangleOfLeaf triangles(parts_, mesh_->getScaling(), callback);
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    unsigned short quantizedLow[3], quantizedHigh[3];
    quantizeWithClamp(quantizedLow, low, 0);
    quantizeWithClamp(quantizedHigh, high, 1);
    const int x0 = CellX(quantizedLow[0]), x1 = CellX(quantizedHigh[0]);
    const int z0 = CellZ(quantizedLow[2]), z1 = CellZ(quantizedHigh[2]);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaximumCellsPerRay) {
        reportRayOverlappingNodex(&triangles, from, to);
        return;
    }
    // The walk's own tests of a node, set up for the ray as it sets them up.
    btVector3 direction = to - from;
    direction.safeNormalize();
    const btScalar length = direction.dot(to - from);
    for (int axis = 0; axis < 3; ++axis)
        direction[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
    const unsigned int sign[3] = {direction[0] < 0.0, direction[1] < 0.0, direction[2] < 0.0};
#if defined(__SSE2__)
    // The quantized boxes' test (testQuantizedAabbAgainstQuantizedAabb) with its six comparisons
    // at once: a node starts with its box's six unsigned shorts, corner low then corner high, and
    // a <= b exactly when a - b, held at 0 from below, is 0.
    const __m128i rayHigh = _mm_setr_epi16(short(quantizedHigh[0]), short(quantizedHigh[1]), short(quantizedHigh[2]),
                                           -1, -1, -1, -1, -1);
    const __m128i rayLow =
        _mm_setr_epi16(0, 0, 0, short(quantizedLow[0]), short(quantizedLow[1]), short(quantizedLow[2]), 0, 0);
    auto meets = [&](const btQuantizedBvhNode& node) {
        const __m128i box = _mm_load_si128(reinterpret_cast<const __m128i*>(&node));
        const __m128i beyond = _mm_or_si128(_mm_subs_epu16(box, rayHigh), _mm_subs_epu16(rayLow, box));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) == 0xFFFF;
    };
#else
    auto meets = [&](const btQuantizedBvhNode& node) {
        return testQuantizedAabbAgainstQuantizedAabb(quantizedLow, quantizedHigh, node.m_quantizedAabbMin,
                                                     node.m_quantizedAabbMax) != 0;
    };
#endif
    auto test = [&](int leaf) {
        const btQuantizedBvhNode& node = m_quantizedContiguousNodes[leaf];
        if (!meets(node)) return;
        const btVector3 bounds[2] = {unQuantize(node.m_quantizedAabbMin), unQuantize(node.m_quantizedAabbMax)};
        btScalar param = 1;
        if (btRayAabb2(from, direction, sign, bounds, param, 0, length))
            triangles.processNode(node.getPartId(), node.getTriangleIndex());
    };
    auto cellLeaves = [&](int x, int z) {
        const size_t cell = size_t(z) * size_t(columns_) + size_t(x);
        return std::span<const int>(leaves_.data() + cellStart_[cell], cellStart_[cell + 1] - cellStart_[cell]);
    };
    if (x0 == x1 && z0 == z1) {
        for (int leaf : cellLeaves(x0, z0)) test(leaf);
        return;
    }
    gathered_.clear();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::span<const int> leaves = cellLeaves(x, z);
            gathered_.insert(gathered_.end(), leaves.begin(), leaves.end());
        }
    std::sort(gathered_.begin(), gathered_.end());
    gathered_.erase(std::unique(gathered_.begin(), gathered_.end()), gathered_.end());
    for (int leaf : gathered_) test(leaf);
}

}  // namespace engine
