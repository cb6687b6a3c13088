#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// Heights on a square grid centred on the origin: `columns` corners along X, `rows` along Z,
// `cellSize` apart. Between the corners the ground is two flat triangles per cell, split along
// the same diagonal as the physics' height field, so what is drawn is what is driven on.
class HeightGrid {
public:
    HeightGrid() = default;
    HeightGrid(int columns, int rows, float cellSize);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    float CellSize() const { return cellSize_; }
    // The local position of corner (i, j), i along X and j along Z.
    glm::vec3 Corner(int i, int j) const;
    float& At(int i, int j) {
        rangeKnown_ = false;
        return heights_[size_t(j) * size_t(columns_) + size_t(i)];
    }
    float At(int i, int j) const { return heights_[size_t(j) * size_t(columns_) + size_t(i)]; }
    const std::vector<float>& Heights() const { return heights_; }
    glm::vec2 HalfExtent() const;
    // The ground's height under a local point; outside the grid, the nearest edge's.
    float HeightAt(float x, float z) const;
    // Worked out once after the heights last changed: every piece of ground asks.
    float MinHeight() const;
    float MaxHeight() const;

private:
    void KnowRange() const;

    int columns_ = 0, rows_ = 0;
    float cellSize_ = 1.0f;
    std::vector<float> heights_;
    mutable bool rangeKnown_ = false;
    mutable float lowest_ = 0.0f, highest_ = 0.0f;
};

// Rolling hills from seeded noise: the same seed gives the same ground on every machine.
struct HillNoise {
    int32_t seed = 1;
    float height = 18.0f;    // metres from the lowest valley to the highest hilltop, roughly
    float size = 90.0f;      // metres across a typical hill
    int32_t octaves = 4;
};
float HillHeight(const HillNoise& noise, float x, float z);

}  // namespace engine
