#include "engine/terrain/road_network.h"

#include "engine/core/world.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/terrain/road_mesh.h"

namespace engine {

void RoadNetwork::Describe(ClassInfo<RoadNetwork>& c) {
    c.Field("roads", &RoadNetwork::roads_).Field("chunkLength", &RoadNetwork::chunkLength_);
}

const RoadLayout& RoadNetwork::Layout() {
    if (!laidOut_) {
        layout_ = LayOutRoads(roads_);
        laidOut_ = true;
    }
    return layout_;
}

void RoadNetwork::OnCreate() {
    RoadGeometry geometry = BuildRoadGeometry(Layout(), chunkLength_);
    triangles_ = std::move(geometry.collider);
    ShapeChanged();
    MeshLibrary* library = GetWorld().Service<MeshLibrary>();
    if (!library) return;
    for (size_t i = 0; i < geometry.chunks.size(); ++i) {
        meshes_.push_back(library->AddGenerated("road", std::move(geometry.chunks[i])));
        GameObject& piece = GetWorld().CreateObject("RoadPiece" + std::to_string(i), &Owner());
        if (auto* renderer = piece.AddComponent<MeshRenderer>()) renderer->SetMesh(meshes_.back());
    }
}

void RoadNetwork::OnDestroy() {
    if (MeshLibrary* library = GetWorld().Service<MeshLibrary>())
        for (const std::string& mesh : meshes_) library->Remove(mesh);
    meshes_.clear();
}

ColliderShape RoadNetwork::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    if (!triangles_.empty()) shape.triangles = &triangles_;
    return shape;
}

}  // namespace engine
