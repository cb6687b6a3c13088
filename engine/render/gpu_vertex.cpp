/*
 * Squeezes mesh corners into the GPU's packed format and reads them back. A caller takes a
 * PositionGrid from GridFor for the mesh's bounds, then hands that same grid to PackVertex and
 * UnpackedPosition, since the 16-bit positions mean nothing without it. Normals, colours and lane
 * codes have fixed scales and need no grid.
 */
#include "engine/render/gpu_vertex.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene_shaders.h"

namespace engine {

namespace {

// A signed ten-bit field in two's complement: 1 becomes 511, and -1 becomes -511, stored as 0x201.
uint32_t TenBits(float unit) {
    const auto value = int32_t(std::lround(std::clamp(unit, -1.0f, 1.0f) * 511.0f));
    return uint32_t(value) & 0x3FFu;
}

float FromTenBits(uint32_t word) {
    const uint32_t bits = word & 0x3FFu;
    const int32_t value = (bits & 0x200u) ? int32_t(bits) - 0x400 : int32_t(bits);
    return std::max(float(value) / 511.0f, -1.0f);
}

uint8_t Byte(float unit) {
    return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PositionGrid GridFor(const glm::vec3& low, const glm::vec3& high, float finest) {
    constexpr float kSteps = 65535.0f;
    PositionGrid grid;
    for (int axis = 0; axis < 3; ++axis) {
        float& step = grid.step[axis];
        float& origin = grid.origin[axis];
        // The origin is floored anew for each step, as a coarser step may move it down. From 0 to
        // 200 m at 1/512 takes 102400 steps, too many, so 1/256 is chosen, with 51200.
        for (step = finest; step < 1e30f; step *= 2.0f) {
            origin = std::floor(low[axis] / step) * step;
            if ((high[axis] - origin) / step <= kSteps) break;
        }
    }
    return grid;
}

GpuVertex PackVertex(const MeshVertex& v, const PositionGrid& grid) {
    // Zeroed so that `unused` is the same in every corner, which comparing byte for byte needs.
    GpuVertex packed{};
    const glm::vec3 steps = glm::round((v.position - grid.origin) / grid.step);
    for (int axis = 0; axis < 3; ++axis)
        packed.position[axis] = uint16_t(std::clamp(steps[axis], 0.0f, 65535.0f));
    packed.normal = TenBits(v.normal.x) | TenBits(v.normal.y) << 10 | TenBits(v.normal.z) << 20;
    packed.color[0] = Byte(v.color.r);
    packed.color[1] = Byte(v.color.g);
    packed.color[2] = Byte(v.color.b);
    packed.color[3] = Byte(v.occlusion);
    packed.corner[0] = uint16_t(v.surface);
    packed.corner[1] = uint16_t(std::lround(RoadLaneCode(v.lane) * kLaneCodeSteps));
    return packed;
}

glm::vec3 UnpackedPosition(const GpuVertex& v, const PositionGrid& grid) {
    return grid.origin + glm::vec3(v.position[0], v.position[1], v.position[2]) * grid.step;
}

glm::vec3 UnpackedNormal(const GpuVertex& v) {
    return {FromTenBits(v.normal), FromTenBits(v.normal >> 10), FromTenBits(v.normal >> 20)};
}

glm::vec4 UnpackedColor(const GpuVertex& v) {
    return glm::vec4(v.color[0], v.color[1], v.color[2], v.color[3]) / 255.0f;
}

float UnpackedLaneCode(const GpuVertex& v) {
    return float(v.corner[1]) / kLaneCodeSteps;
}

}  // namespace engine
