/*
 * Builds the stock meshes, each call filling a MeshBuilder of its own and handing over the result.
 * The simple shapes are a single builder call, while the terrain is a grid of triangles over a
 * height function and the road is layered quads. Corner order matters throughout, as it decides
 * which side of a face is its front.
 */
#include "engine/render/primitive_meshes.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr glm::vec3 kWhite{1.0f};

}  // namespace

MeshData BoxMesh() {
    MeshBuilder b;
    b.Box(At({0, 0, 0}));
    return std::move(b).Build();
}

MeshData SphereMesh() {
    MeshBuilder b;
    b.Sphere(At({0, 0, 0}), 8, 12);
    return std::move(b).Build();
}

MeshData PuffMesh() {
    // A software rasteriser keeps every see-through triangle of a frame binned until it is
    // drawn, both faces of each: a burst of dust in 120 facets rather than the sphere's 168
    // weighs less by as much, and keeps its outline, the sphere's twelve sides round.
    MeshBuilder b;
    b.Sphere(At({0, 0, 0}), 6, 12);
    return std::move(b).Build();
}

MeshData CylinderMesh() {
    MeshBuilder b;
    // The unit cylinder is stretched to twice its height along Y; the cone keeps height 1.
    b.Cylinder(At({0, 0, 0}, {1, 2, 1}), 16);
    return std::move(b).Build();
}

MeshData ConeMesh() {
    MeshBuilder b;
    b.Cone(At({0, 0, 0}), 16);
    return std::move(b).Build();
}

MeshData RingMesh() {
    MeshBuilder b;
    b.Ring(At({0, 0, 0}), 0.4f, 0.5f, 0.1f, 32);
    return std::move(b).Build();
}

MeshData PlaneMesh() {
    MeshBuilder b;
    // In this order the first edge crossed with the second points up; reversed, the plane would
    // face down and be culled from above.
    b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    return std::move(b).Build();
}

MeshData TerrainMesh() {
    constexpr int kCells = 48;
    constexpr float kSize = 200.0f;
    constexpr float kFlatRadius = 25.0f;
    // Up to 25 units out rise is 0 and the ground lies at -0.02, just under anything laid at y 0.
    // Rise then reaches 1 at 65 units, and squaring it eases the slope in: at 45 it is 0.5, giving
    // a quarter of the hills' height.
    auto height = [](float x, float z) {
        const float distance = std::sqrt(x * x + z * z);
        const float rise = std::clamp((distance - kFlatRadius) / 40.0f, 0.0f, 1.0f);
        const float noise = stb_perlin_fbm_noise3(x * 0.02f, 0.0f, z * 0.02f, 2.0f, 0.5f, 4);
        return rise * rise * (6.0f + 10.0f * noise) - 0.02f;
    };
    auto colour = [](float y) {
        if (y < 1.0f) return glm::vec3(0.36f, 0.58f, 0.24f);
        if (y < 6.0f) return glm::vec3(0.30f, 0.50f, 0.22f);
        if (y < 11.0f) return glm::vec3(0.48f, 0.42f, 0.34f);
        return glm::vec3(0.92f, 0.93f, 0.95f);
    };
    MeshBuilder b;
    const float step = kSize / kCells;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const float x0 = -kSize / 2 + i * step, x1 = x0 + step;
            const float z0 = -kSize / 2 + j * step, z1 = z0 + step;
            const glm::vec3 a{x0, height(x0, z0), z0}, c{x1, height(x1, z1), z1};
            const glm::vec3 d{x1, height(x1, z0), z0}, e{x0, height(x0, z1), z1};
            // Both triangles share the diagonal from a to c, and each takes one colour from its
            // mean height: corners at -0.02, 1.5 and 2 average 1.16, the second green.
            b.Paint(colour((a.y + e.y + c.y) / 3.0f)).Triangle(a, e, c);
            b.Paint(colour((a.y + c.y + d.y) / 3.0f)).Triangle(a, c, d);
        }
    }
    return std::move(b).Build();
}

MeshData RoadMesh() {
    MeshBuilder b;
    auto strip = [&](float x0, float x1, float z0, float z1, float y) {
        b.Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    };
    b.Paint({0.24f, 0.24f, 0.26f}).Surface(SurfaceKind::Asphalt);
    b.RoadQuad({-4.0f, 0.01f, -5.0f}, {-4.0f, 0.01f, 5.0f}, {4.0f, 0.01f, 5.0f},
               {4.0f, 0.01f, -5.0f}, {0.0f, 2.0f}, 1.0f);
    b.Surface(SurfaceKind::Paint).Paint(kWhite * 0.9f);
    // The markings lie 0.002 above the asphalt, as at equal height the two would flicker through
    // each other.
    strip(-3.8f, -3.65f, -5.0f, 5.0f, 0.012f);
    strip(3.65f, 3.8f, -5.0f, 5.0f, 0.012f);
    b.Paint({0.95f, 0.78f, 0.15f});
    // Each dash stops 1 short of the end, so stretches laid end to end leave a gap of 2, the same
    // as in the middle.
    strip(-0.08f, 0.08f, -4.0f, -1.0f, 0.012f);
    strip(-0.08f, 0.08f, 1.0f, 4.0f, 0.012f);
    return std::move(b).Build();
}

}  // namespace engine
