#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/terrain/road_layout.h"

namespace engine {

// What a road network looks like and what its wheels roll on: meshes in pieces of about
// `chunkLength` metres of road each (so the renderer can leave out what it cannot see), and the
// triangles of the driven surfaces (asphalt, kerbs, bridge decks and rails; not the paint).
struct RoadGeometry {
    std::vector<MeshData> chunks;
    std::vector<glm::vec3> collider;
};

RoadGeometry BuildRoadGeometry(const RoadLayout& layout, float chunkLength = 60.0f);

}  // namespace engine
