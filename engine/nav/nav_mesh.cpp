#include "engine/nav/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <glm/geometric.hpp>

#include "engine/nav/nav_geometry.h"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxNodes = 4096;
// How far off the mesh a query end may lie and still snap to it.
constexpr float kSnapExtents[3] = {4.0f, 8.0f, 4.0f};

// Recast's intermediate results, freed whatever way the bake ends.
struct BakeScratch {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~BakeScratch() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

bool IsEmpty(const glm::vec3& min, const glm::vec3& max) {
    return !(max.x > min.x && max.y > min.y && max.z > min.z);
}

// Detour reads a tile's sections at the offsets its header implies and checks only the header's
// magic and version: sections that overrun the data would be read past its end.
bool SectionsFill(std::span<const unsigned char> tile) {
    if (tile.size() < sizeof(dtMeshHeader) || tile.size() > size_t(std::numeric_limits<int>::max())) return false;
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    const int counts[] = {header.vertCount,        header.polyCount,     header.maxLinkCount,
                          header.detailMeshCount,  header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,      header.offMeshConCount};
    for (int count : counts)
        if (count < 0) return false;
    auto section = [](size_t bytes, int count) { return (bytes * size_t(count) + 3) & ~size_t(3); };
    const size_t total = section(sizeof(dtMeshHeader), 1) + section(sizeof(float) * 3, header.vertCount) +
                         section(sizeof(dtPoly), header.polyCount) + section(sizeof(dtLink), header.maxLinkCount) +
                         section(sizeof(dtPolyDetail), header.detailMeshCount) +
                         section(sizeof(float) * 3, header.detailVertCount) + section(4, header.detailTriCount) +
                         section(sizeof(dtBVNode), header.bvNodeCount) +
                         section(sizeof(dtOffMeshConnection), header.offMeshConCount);
    return total == tile.size();
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                                        std::string& error) {
    if (!(geometry.boundsMin.x <= geometry.boundsMax.x)) {
        error = "no static colliders to walk on";
        return nullptr;
    }
    const float* vertices = geometry.vertices.empty() ? nullptr : &geometry.vertices.front().x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.TriangleCount());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] = geometry.boundsMin[i];
        cfg.bmax[i] = geometry.boundsMax[i];
    }
    if (!IsEmpty(s.boundsMin, s.boundsMax)) {
        for (int i = 0; i < 3; ++i) {
            cfg.bmin[i] = std::max(cfg.bmin[i], s.boundsMin[i]);
            cfg.bmax[i] = std::min(cfg.bmax[i], s.boundsMax[i]);
        }
    }
    // Flat ground has no height; the heightfield needs room above it for the walker.
    cfg.bmax[1] = std::max(cfg.bmax[1], cfg.bmin[1] + s.agentHeight);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        error = "the bounds hold no geometry";
        return nullptr;
    }

    rcContext context(false);
    BakeScratch scratch;
    if (!rcCreateHeightfield(&context, *scratch.heightfield, cfg.width, cfg.height, cfg.bmin,
                             cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the heightfield";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, vertices, vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(),
                              areas.data(), triangleCount, *scratch.heightfield,
                              cfg.walkableClimb)) {
        error = "the geometry could not be rasterised";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *scratch.heightfield);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *scratch.heightfield);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *scratch.heightfield);
    if (!rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                   *scratch.heightfield, *scratch.compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *scratch.compact) ||
        !rcBuildDistanceField(&context, *scratch.compact) ||
        !rcBuildRegions(&context, *scratch.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&context, *scratch.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *scratch.contours) ||
        !rcBuildPolyMesh(&context, *scratch.contours, cfg.maxVertsPerPoly, *scratch.polygons) ||
        !rcBuildPolyMeshDetail(&context, *scratch.polygons, *scratch.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *scratch.detail)) {
        error = "the walkable area could not be traced into polygons";
        return nullptr;
    }
    rcPolyMesh& polygons = *scratch.polygons;
    if (polygons.npolys == 0) {
        error = "no walkable ground wide enough for the agent";
        return nullptr;
    }
    if (polygons.nverts >= 0xffff) {
        error = "too many vertices for one tile; bake a smaller area or use a larger cell size";
        return nullptr;
    }
    for (int i = 0; i < polygons.npolys; ++i)
        if (polygons.areas[i] == RC_WALKABLE_AREA) polygons.flags[i] = kWalkableFlag;

    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = scratch.detail->meshes;
    params.detailVerts = scratch.detail->verts;
    params.detailVertsCount = scratch.detail->nverts;
    params.detailTris = scratch.detail->tris;
    params.detailTriCount = scratch.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the polygons could not be packed into a navigation mesh";
        return nullptr;
    }

    return FromOwnedData(data, dataSize, error);
}

std::unique_ptr<NavMesh> NavMesh::FromOwnedData(unsigned char* data, int size, std::string& error) {
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->mesh_ = dtAllocNavMesh();
    if (dtStatusFailed(mesh->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "the navigation mesh could not be initialised";
        return nullptr;
    }
    mesh->query_ = dtAllocNavMeshQuery();
    if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kMaxNodes))) {
        error = "the path query could not be initialised";
        return nullptr;
    }
    mesh->polygons_ = mesh->Tile().header->polyCount;
    return mesh;
}

std::unique_ptr<NavMesh> NavMesh::FromTileData(std::span<const unsigned char> tile, std::string& error) {
    if (!SectionsFill(tile)) {
        error = "the tile's sections do not add up to its size";
        return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    return FromOwnedData(data, static_cast<int>(tile.size()), error);
}

const dtMeshTile& NavMesh::Tile() const {
    return *static_cast<const dtNavMesh*>(mesh_)->getTile(0);
}

std::span<const unsigned char> NavMesh::TileData() const {
    const dtMeshTile& tile = Tile();
    return {tile.data, static_cast<size_t>(tile.dataSize)};
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& point) const {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    if (dtStatusFailed(
            query_->findNearestPoly(&point.x, kSnapExtents, &filter, &ref, &nearest.x)) ||
        ref == 0)
        return std::nullopt;
    return nearest;
}

bool NavMesh::FindPath(const glm::vec3& start, const glm::vec3& goal, std::vector<glm::vec3>& corners) const {
    corners.clear();
    dtQueryFilter filter;
    filter.setIncludeFlags(kWalkableFlag);
    dtPolyRef startRef = 0, goalRef = 0;
    glm::vec3 from(0.0f), to(0.0f);
    if (dtStatusFailed(
            query_->findNearestPoly(&start.x, kSnapExtents, &filter, &startRef, &from.x)) ||
        dtStatusFailed(query_->findNearestPoly(&goal.x, kSnapExtents, &filter, &goalRef, &to.x)) ||
        startRef == 0 || goalRef == 0)
        return false;

    dtPolyRef corridor[kMaxPathPolygons];
    int corridorLength = 0;
    if (dtStatusFailed(query_->findPath(startRef, goalRef, &from.x, &to.x, &filter, corridor,
                                        &corridorLength, kMaxPathPolygons)) ||
        corridorLength == 0)
        return false;
    // A goal beyond reach: walk to the nearest point of the last polygon the corridor gets to.
    if (corridor[corridorLength - 1] != goalRef)
        query_->closestPointOnPoly(corridor[corridorLength - 1], &goal.x, &to.x, nullptr);

    corners.resize(kMaxPathPolygons);
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, corridor, corridorLength,
                                                &corners.front().x, nullptr, nullptr, &cornerCount,
                                                kMaxPathPolygons))) {
        corners.clear();
        return false;
    }
    corners.resize(static_cast<size_t>(cornerCount));
    return true;
}

float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
