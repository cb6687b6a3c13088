/*
 * Turns a quality level into its drawing limits, a stored setting into a level, and a sky's fog
 * into a range that ends before the draw distance.
 */
#include "engine/render/graphics_quality.h"

#include <algorithm>

namespace engine {

const QualityProfile& ProfileOf(GraphicsQuality quality) {
    // Rows stand in the order of GraphicsQuality, whose value is the index.
    static constexpr QualityProfile kProfiles[] = {
        {1024, 45.0f, 1, 0, 220.0f, 1.0f, 1500},
        {2048, 60.0f, 1, 0, 360.0f, 4.0f, 3000},
        {2048, 70.0f, 2, 4, 520.0f, 8.0f, 5000},
    };
    return kProfiles[int(quality)];
}

GraphicsQuality QualityFromSetting(int32_t value) {
    if (value <= 0) return GraphicsQuality::Low;
    if (value == 1) return GraphicsQuality::Medium;
    return GraphicsQuality::High;
}

// On Low, a sky's fog of 80 to 360 m ends at 0.9 * 220 = 198 and still starts at 80, under the
// limit of 99.
glm::vec2 FogRange(float skyStart, float skyEnd, GraphicsQuality quality, float drawDistanceScale) {
    const float end = std::min(skyEnd, 0.9f * ProfileOf(quality).drawDistance * drawDistanceScale);
    return {std::min(skyStart, 0.5f * end), end};
}

}  // namespace engine
