#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// Small seamless pictures that the mesh shader lays over faces by their surface kind, so a large
// face shows grain, courses or planks instead of one flat colour. RGB is a multiplier of the
// face's colour around 1 (128 is 1, 255 is 2); alpha mixes towards mortar grey, for joints.
// The paint layer is plain: it multiplies by 1 everywhere.
inline constexpr int kSurfaceDetailSize = 128;
// Metres of face that one copy of the picture covers, per surface kind.
float SurfaceDetailTile(SurfaceKind kind);
std::vector<uint8_t> SurfaceDetailPixels(SurfaceKind kind);

// A seamless cloud density field (one channel, 0 clear to 255 thick) that the sky scrolls.
inline constexpr int kCloudSize = 256;
std::vector<uint8_t> CloudPixels();

}  // namespace engine
