#include "engine/render/gpu_vertex.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/scene_shaders.h"

namespace {

// What the shaders read back from a packed corner is what the mesh said, to within what a
// pixel can show: signs of the normal, the colour's ends, the surface kind and the road's wear
// steps exactly.
TEST(GpuVertex, APackedCornerReadsBackWithinAPixelsWorth) {
    struct Case {
        glm::vec3 normal, color;
        float occlusion;
        engine::SurfaceKind surface;
        glm::vec2 lane;
    };
    const Case cases[] = {
        {{0, 1, 0}, {1, 1, 1}, 1.0f, engine::SurfaceKind::Paint, {0, 0}},
        {{0, -1, 0}, {0, 0, 0}, 0.0f, engine::SurfaceKind::Wood, {-1, 1}},
        {glm::normalize(glm::vec3(-1, 2, -3)), {0.2f, 0.55f, 0.9f}, 0.37f, engine::SurfaceKind::Asphalt, {2.99f, 0.5f}},
        {glm::normalize(glm::vec3(1, 0, -1)), {1.4f, -0.2f, 0.5f}, 1.2f, engine::SurfaceKind::Brick, {1.37f, 0.125f}},
    };
    constexpr float kHalfAByte = 0.5f / 255.0f + 1e-6f;
    for (const Case& c : cases) {
        engine::MeshVertex vertex;
        vertex.position = {-1234.5f, 6.25f, 987.125f};
        vertex.normal = c.normal;
        vertex.color = c.color;
        vertex.occlusion = c.occlusion;
        vertex.surface = c.surface;
        vertex.lane = c.lane;
        const engine::PositionGrid grid =
            engine::GridFor(vertex.position - 3.0f, vertex.position + 5.0f, engine::kFinestGridStep);
        const engine::GpuVertex packed = engine::PackVertex(vertex, grid);
        const glm::vec3 position = engine::UnpackedPosition(packed, grid);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(position[axis], vertex.position[axis], 0.5f * grid.step[axis]) << "position axis " << axis;
        const glm::vec3 normal = engine::UnpackedNormal(packed);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(normal[axis], c.normal[axis], 1.0f / 1000.0f) << "normal axis " << axis;
        const glm::vec4 color = engine::UnpackedColor(packed);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(color[channel], glm::clamp(c.color[channel], 0.0f, 1.0f), kHalfAByte);
        EXPECT_NEAR(color.w, glm::clamp(c.occlusion, 0.0f, 1.0f), kHalfAByte);
        EXPECT_EQ(packed.corner[0], uint16_t(c.surface));
        EXPECT_NEAR(engine::UnpackedLaneCode(packed), engine::RoadLaneCode(c.lane), 0.5f / engine::kLaneCodeSteps);
    }
}

// A grid is as fine along each axis as its 16 bits allow over the mesh, and no finer than asked.
TEST(GpuVertex, AGridIsTheFinestPowerOfTwoThatReachesTheWholeMesh) {
    constexpr float kWorld = engine::kWorldGridStep;
    struct Case {
        glm::vec3 low, high;
        float finest;
        glm::vec3 step;
    };
    const Case cases[] = {
        {{0, 0, 0}, {4, 1, 2}, engine::kFinestGridStep, {1.0f / 8192, 1.0f / 32768, 1.0f / 16384}},  // a vehicle
        {{-3, 0, -3}, {3, 2, 3}, kWorld, glm::vec3(kWorld)},
        {{100, -5, 300}, {196, 20, 396}, kWorld, glm::vec3(kWorld)},
        {{0, 0, 0}, {127.99f, 0, 128.5f}, kWorld, {kWorld, kWorld, 2 * kWorld}},
        {{-466.5f, 0, -45}, {346.5f, 1, 466.5f}, kWorld, {8 * kWorld, kWorld, 4 * kWorld}},
    };
    for (const Case& c : cases) {
        const engine::PositionGrid grid = engine::GridFor(c.low, c.high, c.finest);
        EXPECT_EQ(grid.step, c.step) << "from " << c.low.x << " to " << c.high.x;
        for (const glm::vec3& corner : {c.low, c.high, (c.low + c.high) * 0.5f}) {
            engine::MeshVertex vertex;
            vertex.position = corner;
            const glm::vec3 back = engine::UnpackedPosition(engine::PackVertex(vertex, grid), grid);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(back[axis], corner[axis], 0.5f * grid.step[axis]) << "axis " << axis;
        }
    }
}

// Two ground squares or road pieces meet along corners they both have: on grids of one step
// those read back as one point, whatever either mesh's own extent, so no crack opens between them.
TEST(GpuVertex, NeighboursOnTheWorldGridShareTheirCommonCornersExactly) {
    const glm::vec3 shared[] = {{96.3712f, 4.1234f, -12.0071f}, {-731.25f, 0.0039f, 1000.001f}};
    for (const glm::vec3& corner : shared) {
        const engine::PositionGrid left =
            engine::GridFor(corner - glm::vec3(90.0f, 3.7f, 11.3f), corner, engine::kWorldGridStep);
        const engine::PositionGrid right =
            engine::GridFor(corner - glm::vec3(0.0f, 0.2f, 0.1f), corner + 60.0f, engine::kWorldGridStep);
        engine::MeshVertex vertex;
        vertex.position = corner;
        EXPECT_EQ(engine::UnpackedPosition(engine::PackVertex(vertex, left), left),
                  engine::UnpackedPosition(engine::PackVertex(vertex, right), right));
    }
}

}  // namespace
