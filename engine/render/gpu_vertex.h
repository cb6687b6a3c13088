#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh_data.h"

namespace engine {

// Where the corners of one mesh lie: origin + step * (x, y, z) for each corner's 16-bit x, y
// and z. Each axis's step is a power of two and its origin a whole number of steps, so a corner
// reads back exactly as the float it was rounded to, and two meshes of the same steps that share
// a corner (neighbouring ground squares, road pieces) put it on the very same point: no cracks.
struct PositionGrid {
    glm::vec3 origin{0.0f};
    glm::vec3 step{1.0f};
};

// The step of the generated pieces of the world, 2 mm, along every axis up to 128 m across;
// an axis that is longer takes the next coarser step that fits it.
inline constexpr float kWorldGridStep = 1.0f / 512.0f;
// Far below what a pixel shows even of a cabin seen from the driver's seat.
inline constexpr float kFinestGridStep = 1.0f / 65536.0f;

// The finest grid, no finer than `finest`, whose 16 bits reach every corner from `low` to `high`.
PositionGrid GridFor(const glm::vec3& low, const glm::vec3& high, float finest);

// A mesh corner as the GPU keeps it, in 20 bytes: a software renderer holds every buffer in the
// process's own memory, so the bytes of a corner are paid for once more by the driver for as
// long as the mesh is drawn. Each part is stored in the smallest GL 3.3 vertex format that keeps
// it well under what a pixel shows.
struct GpuVertex {
    // On the mesh's PositionGrid, read as floats without normalising.
    uint16_t position[3];
    uint16_t unused;  // keeps the four-byte words of every corner on four-byte boundaries
    // GL_INT_2_10_10_10_REV, normalised: x, y, z in ten bits each.
    uint32_t normal;
    // Normalised bytes: the colour, and in the fourth the baked occlusion.
    uint8_t color[4];
    // Read as floats without normalising: the surface kind, and the lane code (RoadLaneCode)
    // in steps of 1/kLaneCodeSteps.
    uint16_t corner[2];
};
static_assert(sizeof(GpuVertex) == 20, "compared and hashed byte for byte");

inline constexpr float kLaneCodeSteps = 1024.0f;

// `vertex` with its position rounded to the nearest point of `grid`, which must reach it.
GpuVertex PackVertex(const MeshVertex& vertex, const PositionGrid& grid);

// What the shaders read back from a packed corner, for checking the packing.
glm::vec3 UnpackedPosition(const GpuVertex& vertex, const PositionGrid& grid);
glm::vec3 UnpackedNormal(const GpuVertex& vertex);
glm::vec4 UnpackedColor(const GpuVertex& vertex);  // w: the occlusion
float UnpackedLaneCode(const GpuVertex& vertex);

}  // namespace engine
