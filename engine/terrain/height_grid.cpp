/*
 * Keeps the ground's heights in one array, row after row, and reads them back as positions,
 * interpolated heights and a cached range. HeightAt works in grid units: it finds the cell, then
 * the triangle under the point. HillHeight touches no grid and only gives a height for a place.
 */
#include "engine/terrain/height_grid.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace engine {

// At least two corners each way, so there is one whole cell for HeightAt to read.
HeightGrid::HeightGrid(int columns, int rows, float cellSize)
    : columns_(std::max(columns, 2)), rows_(std::max(rows, 2)), cellSize_(cellSize),
      heights_(size_t(columns_) * size_t(rows_), 0.0f) {}

glm::vec2 HeightGrid::HalfExtent() const {
    return {0.5f * cellSize_ * float(columns_ - 1), 0.5f * cellSize_ * float(rows_ - 1)};
}

glm::vec3 HeightGrid::Corner(int i, int j) const {
    const glm::vec2 half = HalfExtent();
    return {-half.x + cellSize_ * float(i), At(i, j), -half.y + cellSize_ * float(j)};
}

float HeightGrid::HeightAt(float x, float z) const {
    const glm::vec2 half = HalfExtent();
    const float u = std::clamp((x + half.x) / cellSize_, 0.0f, float(columns_ - 1));
    const float v = std::clamp((z + half.y) / cellSize_, 0.0f, float(rows_ - 1));
    // The far edge belongs to the last cell, so i + 1 stays in the grid: with 5 columns, u = 4
    // gives i = 3 and fu = 1.
    const int i = std::min(int(u), columns_ - 2), j = std::min(int(v), rows_ - 2);
    const float fu = u - float(i), fv = v - float(j);
    // The diagonal runs from (i + 1, j) to (i, j + 1): below it the triangle of (i, j).
    if (fu + fv <= 1.0f)
        return At(i, j) + fu * (At(i + 1, j) - At(i, j)) + fv * (At(i, j + 1) - At(i, j));
    return At(i + 1, j + 1) + (1.0f - fu) * (At(i, j + 1) - At(i + 1, j + 1)) +
           (1.0f - fv) * (At(i + 1, j) - At(i + 1, j + 1));
}

// The non-const At clears the flag as it hands out its reference, so write through that reference
// before asking for the range again.
void HeightGrid::KnowRange() const {
    if (rangeKnown_) return;
    const auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
    lowest_ = heights_.empty() ? 0.0f : *low;
    highest_ = heights_.empty() ? 0.0f : *high;
    rangeKnown_ = true;
}

float HeightGrid::MinHeight() const {
    KnowRange();
    return lowest_;
}

float HeightGrid::MaxHeight() const {
    KnowRange();
    return highest_;
}

float HillHeight(const HillNoise& noise, float x, float z) {
    // The seed picks one of the noise's 256 tables and shifts the pattern, so neighbouring
    // seeds do not share hills.
    const float shift = float((noise.seed * 7919) % 10007);
    const float frequency = 1.0f / std::max(noise.size, 1.0f);
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, f = frequency;
    for (int octave = 0; octave < std::clamp(noise.octaves, 1, 8); ++octave) {
        sum += amplitude * stb_perlin_noise3_seed(x * f + shift, 0.37f * float(octave), z * f - shift,
                                                  0, 0, 0, noise.seed + octave);
        // Dividing by this total (1.875 for 4 octaves) keeps the hills from growing with the
        // octave count.
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2.0f;
    }
    return 0.5f * noise.height * (sum / total) * 1.6f;
}

}  // namespace engine
