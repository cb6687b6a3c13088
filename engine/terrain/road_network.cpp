/*
 * Turns lists of road points into a layout, collision triangles and drawable pieces. The layout is
 * worked out once and kept, and both the triangles and the pieces are built from it. Creation
 * keeps the triangles but drops the vertices: each piece is registered in the mesh library with a
 * maker that calls back into this object, so the names have to leave the library while the network
 * still exists.
 */
#include "engine/terrain/road_network.h"

#include <algorithm>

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
    // Comes after triangles_ is filled, because Shape hands out a pointer to that vector.
    ShapeChanged();
    MeshLibrary* library = GetWorld().Service<MeshLibrary>();
    if (!library) return;
    // Only renderers read the pieces, and each copies them to the GPU once: the network keeps
    // how to make them, not their vertices, and takes its meshes away before it goes.
    for (size_t i = 0; i < geometry.chunks.size(); ++i) {
        meshes_.push_back(library->AddMade("road", [this, i](MeshLibrary&) { return TakePiece(i); }));
        GameObject& piece = GetWorld().CreateObject("RoadPiece" + std::to_string(i), &Owner());
        if (auto* renderer = piece.AddComponent<MeshRenderer>()) renderer->SetMesh(meshes_.back());
    }
}

MeshData RoadNetwork::TakePiece(size_t piece) {
    // A new build resets every flag, so pieces not yet taken then come from that build.
    if (untaken_.empty() || piece >= taken_.size() || taken_[piece]) {
        untaken_ = BuildRoadGeometry(Layout(), chunkLength_).chunks;
        taken_.assign(untaken_.size(), false);
    }
    if (piece >= untaken_.size()) return {};
    taken_[piece] = true;
    MeshData mesh = std::move(untaken_[piece]);
    // With three pieces the buffer is freed at the third take, in whatever order they are asked
    // for, provided none repeats.
    if (std::all_of(taken_.begin(), taken_.end(), [](bool taken) { return taken; })) {
        untaken_.clear();
        untaken_.shrink_to_fit();
    }
    return mesh;
}

void RoadNetwork::OnDestroy() {
    if (MeshLibrary* library = GetWorld().Service<MeshLibrary>())
        for (const std::string& mesh : meshes_) library->Remove(mesh);
    meshes_.clear();
    untaken_.clear();
}

ColliderShape RoadNetwork::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    if (!triangles_.empty()) shape.triangles = &triangles_;
    return shape;
}

}  // namespace engine
