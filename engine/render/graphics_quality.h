#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

// How much of the machine the picture may take. A first run reads the stored choice as 0, so
// even Low keeps shadows, fog and surface detail: it only shortens and coarsens them.
enum class GraphicsQuality : uint8_t { Low, Medium, High };

struct QualityProfile {
    int shadowMapSize;     // texels per side; the map covers shadowRadius around the focus
    float shadowRadius;    // metres
    int shadowTaps;        // 1 or 2 filtered comparisons per pixel
    int msaaSamples;       // 0 draws without multisampling
    float drawDistance;    // metres beyond which objects are not drawn (the fog closes in first)
    float anisotropy;      // 1 switches anisotropic filtering off
    int precipitationDrops;
};

const QualityProfile& ProfileOf(GraphicsQuality quality);
// The stored setting 0, 1 or 2; values outside that range take the nearest level.
GraphicsQuality QualityFromSetting(int32_t value);

// The fog's start and end in metres: a sky's own, drawn in before the draw distance so that
// nothing appears out of thin air at the edge (a draw distance stretched `drawDistanceScale`
// times included).
glm::vec2 FogRange(float skyStart, float skyEnd, GraphicsQuality quality,
                   float drawDistanceScale = 1.0f);

}  // namespace engine
