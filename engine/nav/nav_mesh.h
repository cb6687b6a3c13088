#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
struct dtMeshTile;

namespace engine {

struct NavGeometry;

// How a navigation mesh is baked: the walker's size and what ground it can take, in metres and
// degrees, and the voxel size the geometry is sampled at.
struct NavBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.6f;
    float agentHeight = 2.0f;
    float maxClimb = 0.6f;
    float maxSlope = 45.0f;
    // Only geometry inside these bounds is baked; an empty box takes all of it.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// A baked navigation mesh (Recast) and the path queries on it (Detour).
class NavMesh {
public:
    // Null, with the reason, when the geometry gives no walkable ground.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry,
                                          const NavBuildSettings& settings, std::string& error);
    // The mesh packed in `tile`, Detour's data for one tile as `TileData` gives it; null, with
    // the reason, when Detour refuses the data or its sections do not add up to its size.
    static std::unique_ptr<NavMesh> FromTileData(std::span<const unsigned char> tile, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces `corners` with those of the shortest path over the mesh, from the start to the
    // goal (or to the reachable point nearest to it), both ends included; false, and no
    // corners, when either end is off the mesh. Agents plan again and again: the list they pass
    // keeps its room.
    bool FindPath(const glm::vec3& start, const glm::vec3& goal, std::vector<glm::vec3>& corners) const;
    // The point of the mesh nearest to `point` within a few metres, if any.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const;
    int PolygonCount() const { return polygons_; }
    // Detour's packed data of the mesh's one tile: what a baked file keeps.
    std::span<const unsigned char> TileData() const;

private:
    NavMesh() = default;
    // Takes `data` (allocated with dtAlloc) whatever the outcome.
    static std::unique_ptr<NavMesh> FromOwnedData(unsigned char* data, int size, std::string& error);
    const dtMeshTile& Tile() const;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;
};

// Sums the lengths of a path's legs.
float PathLength(const std::vector<glm::vec3>& corners);

}  // namespace engine
