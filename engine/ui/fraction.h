#pragma once

#include <algorithm>

namespace engine {

// The 0..1 fraction that fills, bars and scroll positions store. Written so that NaN fails the
// first test and lands on 0: std::clamp would pass it through to the renderer.
inline float ClampFraction(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return std::min(value, 1.0f);
}

}  // namespace engine
