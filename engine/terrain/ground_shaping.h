#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/terrain/height_grid.h"
#include "engine/terrain/road_layout.h"

namespace engine {

// How the ground is coloured: a meadow of grass with bare earth on steep slopes and snow on the
// highest tops, a snowfield, or sand.
enum class GroundPalette { Meadow, Snow, Sand };

// Brings the ground to the level of the given areas (x, z, radius and height, in the terrain's
// space) and of the roads (a little below their surface), blending back into the hills over
// `shoulder` metres. Under bridges the ground keeps its valley, but stays clear of the deck.
// Returns, per corner, how far it lies beyond the nearest road's edge (negative under a road).
std::vector<float> ShapeGround(HeightGrid& grid, const std::vector<glm::vec4>& flatAreas,
                               const RoadLayout& roads, float shoulder);

// The triangles of corners [i0, i1] x [j0, j1] of the grid, coloured by height and slope, with a
// worn verge along the roads where `roadside` (as ShapeGround returns it, or empty) says so.
// With a `step` above 1 only every step-th corner is used, for a piece seen from afar, and the
// piece gets a skirt round its edge so that no slit opens beside a finer neighbour.
MeshData GroundMesh(const HeightGrid& grid, const std::vector<float>& roadside, int i0, int j0,
                    int i1, int j1, GroundPalette palette, int step = 1);

}  // namespace engine
