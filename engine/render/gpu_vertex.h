#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh_data.h"

namespace engine {

// A mesh corner as the GPU keeps it, in 24 bytes: a software renderer holds every buffer in the
// process's own memory, so the bytes of a corner are paid for once more by the driver for as
// long as the mesh is drawn. Only the position keeps full floats; the rest is stored in the
// smallest GL 3.3 vertex formats that keep it well under what a pixel shows.
struct GpuVertex {
    glm::vec3 position;
    // GL_INT_2_10_10_10_REV, normalised: x, y, z in ten bits each.
    uint32_t normal;
    // Normalised bytes: the colour, and in the fourth the baked occlusion.
    uint8_t color[4];
    // Read as floats without normalising: the surface kind, and the lane code (RoadLaneCode)
    // in steps of 1/kLaneCodeSteps.
    uint16_t corner[2];
};
static_assert(sizeof(GpuVertex) == 24, "compared and hashed byte for byte");

inline constexpr float kLaneCodeSteps = 1024.0f;

GpuVertex PackVertex(const MeshVertex& vertex);

// What the shaders read back from a packed corner, for checking the packing.
glm::vec3 UnpackedNormal(const GpuVertex& vertex);
glm::vec4 UnpackedColor(const GpuVertex& vertex);  // w: the occlusion
float UnpackedLaneCode(const GpuVertex& vertex);

}  // namespace engine
