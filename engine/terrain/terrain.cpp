/*
 * Builds a grid of heights from hill noise, flat areas and roads, then serves it as a collider, as
 * height lookups and as drawable pieces. The grid comes first, since everything else reads it.
 * Pieces are registered as makers that read the grid when they run, so the terrain has to take
 * them out of the library before it goes. A change of palette keeps the grid, the collider and the
 * piece objects, and only replaces the makers.
 */
#include "engine/terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/terrain/road_network.h"

namespace engine {

namespace {

// Four kilometres at 4 m a cell; beyond it a scene is surely mistyped, and the meshes would not
// fit in memory.
constexpr int kMaxCornersPerSide = 1025;
// Also sets how far a piece's bounds reach down for the skirts, in cells.
constexpr int kFarStep = 2;

// Any other name, an unknown one included, gives the meadow.
GroundPalette PaletteNamed(const std::string& name) {
    if (name == "snow") return GroundPalette::Snow;
    if (name == "sand") return GroundPalette::Sand;
    return GroundPalette::Meadow;
}

}  // namespace

void Terrain::Describe(ClassInfo<Terrain>& c) {
    c.Field("size", &Terrain::size_)
        .Field("cellSize", &Terrain::cellSize_)
        .Field("seed", &Terrain::seed_)
        .Field("hillHeight", &Terrain::hillHeight_)
        .Field("hillSize", &Terrain::hillSize_)
        .Field("octaves", &Terrain::octaves_)
        .Field("flatAreas", &Terrain::flatAreas_)
        .Field("shoulder", &Terrain::shoulder_)
        .Field("roads", &Terrain::roads_)
        .Field("palette", &Terrain::palette_)
        .Field("chunkCells", &Terrain::chunkCells_)
        .Operation("SetPalette", &Terrain::SetPalette);
}

void Terrain::OnCreate() {
    BuildGrid();
    // Shape points into the grid's heights, so the grid has to be built by now.
    ShapeChanged();
    BuildMeshes();
}

void Terrain::BuildGrid() {
    // The lower limit keeps a zero or negative cell size out of the division below.
    const float cell = std::max(cellSize_, 0.25f);
    auto corners = [&](float extent) {
        // One corner more than cells: 100 metres at 4 metres a cell is 25 cells and 26 corners.
        const float wanted = std::ceil(std::max(extent, cell) / cell) + 1.0f;
        // Written as a negated comparison so that a NaN extent, which fails every comparison, also
        // ends here and never reaches the conversion to int.
        if (!(wanted <= float(kMaxCornersPerSide))) {
            GetWorld().Log().Write("Terrain " + Owner().Name() + ": " + std::to_string(extent) + " m at " +
                                   std::to_string(cell) + " m a cell is more than " +
                                   std::to_string(kMaxCornersPerSide - 1) + " cells a side; built that many");
            return kMaxCornersPerSide;
        }
        return std::max(int(wanted), 2);
    };
    grid_ = HeightGrid(corners(size_.x), corners(size_.y), cell);
    const glm::vec3 origin = Owner().Position();
    const HillNoise hills{seed_, hillHeight_, hillSize_, octaves_};
    for (int j = 0; j < grid_.Rows(); ++j)
        for (int i = 0; i < grid_.Columns(); ++i) {
            const glm::vec3 c = grid_.Corner(i, j);
            // The owner's position is added, so moving the terrain changes which part of the noise
            // it samples.
            grid_.At(i, j) = HillHeight(hills, c.x + origin.x, c.z + origin.z);
        }
    // The roads' centre lines, brought into the terrain's space.
    RoadLayout roads;
    for (const Ref<RoadNetwork>& network : roads_) {
        if (!network) continue;
        // Layout works itself out on the first call, so the network need not have been created
        // before the terrain.
        const RoadLayout& layout = network->Layout();
        for (size_t r = 0; r < layout.roads.size(); ++r) {
            roads.roads.push_back(layout.roads[r]);
            // A copy, because the centres are rewritten for this terrain while the layout stays
            // the network's own.
            std::vector<RoadSample> line = layout.samples[r];
            for (RoadSample& s : line)
                s.centre = Owner().InverseTransformPoint(network->Owner().TransformPoint(s.centre));
            roads.samples.push_back(std::move(line));
        }
    }
    roadside_ = ShapeGround(grid_, flatAreas_, roads, shoulder_);
    // Midway between the lowest and the highest corner: heights from -2 to 10 give 4.
    center_ = {0.0f, 0.5f * (grid_.MinHeight() + grid_.MaxHeight()), 0.0f};
}

void Terrain::BuildMeshes() {
    MeshLibrary* library = GetWorld().Service<MeshLibrary>();
    if (!library) return;
    // At least one cell, or the loops below would not advance.
    const int step = std::max(chunkCells_, 1);
    const GroundPalette palette = PaletteNamed(palette_);
    size_t piece = 0;
    for (int j = 0; j + 1 < grid_.Rows(); j += step)
        for (int i = 0; i + 1 < grid_.Columns(); i += step, ++piece) {
            // Neighbouring pieces share their edge corners, so no gap is left between them, and
            // the last is cut short: 26 columns in steps of 10 give 0 to 10, 10 to 20 and 20 to
            // 25.
            const int i1 = std::min(i + step, grid_.Columns() - 1), j1 = std::min(j + step, grid_.Rows() - 1);
            // Only renderers read the ground's meshes, once each, so a piece is built when one
            // uploads it; the terrain takes its meshes away before it goes.
            MeshMaker make = [this, i, j, i1, j1, palette](MeshLibrary&) {
                MeshData mesh = GroundMesh(grid_, roadside_, i, j, i1, j1, palette);
                // From afar a piece is drawn with every other corner.
                MeshData far = GroundMesh(grid_, roadside_, i, j, i1, j1, palette, kFarStep);
                // On a small piece the far form may save nothing; it is then left out. When kept,
                // its box is joined to the near one so that the bounds hold for both.
                if (far.vertices.size() < mesh.vertices.size()) {
                    mesh.boundsMin = glm::min(mesh.boundsMin, far.boundsMin);
                    mesh.boundsMax = glm::max(mesh.boundsMax, far.boundsMax);
                    mesh.farVertices = std::move(far.vertices);
                }
                return mesh;
            };
            // Known from the heights alone, so that a renderer makes the piece only once it
            // comes into sight; the far form's skirts hang below its edges.
            MeshBounds bounds{grid_.Corner(i, j), grid_.Corner(i, j)};
            for (int y = j; y <= j1; ++y)
                for (int x = i; x <= i1; ++x) {
                    const glm::vec3 corner = grid_.Corner(x, y);
                    bounds.min = glm::min(bounds.min, corner);
                    bounds.max = glm::max(bounds.max, corner);
                }
            // At 4 metres a cell this lowers the box by 8 metres.
            bounds.min.y -= float(kFarStep) * grid_.CellSize();
            // On a second run the names and objects already exist. Replacing the maker under the
            // same name lets the renderers keep their mesh, and the numbering matches because the
            // grid is not rebuilt.
            if (piece < meshes_.size()) {
                library->ReplaceMade(meshes_[piece], std::move(make), bounds);
                continue;
            }
            meshes_.push_back(library->AddMade("terrain", std::move(make), bounds));
            GameObject& object = GetWorld().CreateObject("GroundPiece" + std::to_string(piece), &Owner());
            if (auto* renderer = object.AddComponent<MeshRenderer>()) {
                renderer->SetMesh(meshes_.back());
                renderer->SetGround(true);
            }
        }
}

void Terrain::SetPalette(std::string palette) {
    palette_ = std::move(palette);
    // Before the grid exists only the name is stored, and OnCreate picks it up.
    if (!grid_.Heights().empty()) BuildMeshes();
}

void Terrain::OnDestroy() {
    if (MeshLibrary* library = GetWorld().Service<MeshLibrary>())
        for (const std::string& mesh : meshes_) library->Remove(mesh);
    meshes_.clear();
}

float Terrain::HeightAt(float x, float z) const {
    // The lookup happens in the owner's space and the result is brought back, so the owner's own
    // height is included. Starting from y = 0 makes no difference as long as the owner is not
    // tilted.
    const glm::vec3 local = Owner().InverseTransformPoint({x, 0.0f, z});
    return Owner().TransformPoint({local.x, grid_.HeightAt(local.x, local.z), local.z}).y;
}

ColliderShape Terrain::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::HeightField;
    // Before the grid is built the shape names its kind but carries no heights.
    if (grid_.Heights().empty()) return shape;
    // A pointer into the grid, not a copy, so it is good only while the grid keeps these heights.
    shape.heights = &grid_.Heights();
    shape.columns = grid_.Columns();
    shape.rows = grid_.Rows();
    shape.cellSize = grid_.CellSize();
    shape.minHeight = grid_.MinHeight();
    shape.maxHeight = grid_.MaxHeight();
    return shape;
}

}  // namespace engine
