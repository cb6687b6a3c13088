#include "engine/render/surface_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using engine::kSurfaceDetailSize;

// Mean difference of the red channel between two columns (or, across, two rows) of a picture.
double Step(const std::vector<uint8_t>& p, int a, int b, bool across) {
    auto at = [&](int line, int i) {
        const int x = across ? i : line, y = across ? line : i;
        return int(p[(size_t(y) * kSurfaceDetailSize + size_t(x)) * 4]);
    };
    double sum = 0.0;
    for (int i = 0; i < kSurfaceDetailSize; ++i) sum += std::abs(at(a, i) - at(b, i));
    return sum / kSurfaceDetailSize;
}

TEST(SurfaceDetail, EveryKindButPaintHasATextureThatRepeatsWithoutASeam) {
    for (int kind = 0; kind < engine::kSurfaceKindCount; ++kind) {
        const auto surface = engine::SurfaceKind(kind);
        const std::vector<uint8_t> pixels = engine::SurfaceDetailPixels(surface);
        ASSERT_EQ(pixels.size(), size_t(kSurfaceDetailSize) * kSurfaceDetailSize * 4);
        int lowest = 255, highest = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            lowest = std::min<int>(lowest, pixels[i]);
            highest = std::max<int>(highest, pixels[i]);
        }
        if (surface == engine::SurfaceKind::Paint) {
            EXPECT_EQ(lowest, 128);
            EXPECT_EQ(highest, 128) << "paint multiplies by exactly one";
            continue;
        }
        EXPECT_GT(highest - lowest, 10) << engine::SurfaceKindName(surface) << " looks flat";
        // Across the wrap the picture steps no more than between any two neighbours inside it
        // (joints between bricks, tiles and planks included).
        for (bool across : {false, true}) {
            double inside = 0.0;
            for (int i = 0; i + 1 < kSurfaceDetailSize; ++i)
                inside = std::max(inside, Step(pixels, i, i + 1, across));
            EXPECT_LE(Step(pixels, kSurfaceDetailSize - 1, 0, across), inside + 1.0)
                << engine::SurfaceKindName(surface) << " shows a seam "
                << (across ? "between top and bottom" : "between left and right");
        }
    }
}

}  // namespace
