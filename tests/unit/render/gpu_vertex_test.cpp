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
        const engine::GpuVertex packed = engine::PackVertex(vertex);
        EXPECT_EQ(packed.position, vertex.position);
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

}  // namespace
