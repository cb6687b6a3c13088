#pragma once

#include <algorithm>
#include <cmath>

namespace game {

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Interpolates between two headings the short way round, so a turn from 350 to 10 degrees goes
// through 0 and not back through 180.
inline float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * Clamp01(t);
}

}  // namespace game
