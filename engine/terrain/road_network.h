#pragma once

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/physics/static_collider.h"
#include "engine/render/mesh_data.h"
#include "engine/terrain/road_layout.h"

namespace engine {

// Roads from a list of points per road: asphalt strips along smooth curves, kerbs, lane
// markings, junction pads where roads meet, and bridges with rails and pillars. The meshes and
// the static collider are built when the component is created; a Terrain that names the
// network levels the ground under it.
class RoadNetwork : public StaticCollider {
public:
    static void Describe(ClassInfo<RoadNetwork>& c);

    void OnCreate() override;
    void OnDestroy() override;

    ColliderShape Shape() const override;

    // The roads' centre lines and junctions, in the network's own space.
    const RoadLayout& Layout();

private:
    // A piece's mesh for a renderer's upload. The pieces are built all at once, so the first
    // wanted builds them and each renderer takes its own; one wanted a second time builds them again.
    MeshData TakePiece(size_t piece);

    std::vector<RoadPath> roads_;
    float chunkLength_ = 60.0f;
    bool laidOut_ = false;
    RoadLayout layout_;
    std::vector<glm::vec3> triangles_;
    std::vector<std::string> meshes_;
    std::vector<MeshData> untaken_;  // of the last build, emptied as they are taken
    std::vector<bool> taken_;
};

}  // namespace engine
