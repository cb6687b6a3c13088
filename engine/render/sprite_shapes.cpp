/*
 * Computes antialiased shapes from signed distances, negative inside, which Edge turns into
 * coverage. Compound shapes then combine coverages: max joins, min with an inverse or a product
 * with it cuts away, and a sum joins pieces that share an edge. The functions keep no state
 * between calls apart from tables built on first use.
 */
#include "engine/render/sprite_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine::sprites {

// At 128 pixels the ramp is one pixel wide: distance 0 gives 0.5, half a pixel inside (-1/256)
// gives 1 and half a pixel outside gives 0.
float Edge(float signedDistance) { return std::clamp(0.5f - signedDistance * kSize, 0.0f, 1.0f); }

float Circle(glm::vec2 p, float radius, glm::vec2 centre) {
    return Edge(glm::length(p - centre) - radius);
}

float RoundedBox(glm::vec2 p, glm::vec2 half, float radius, glm::vec2 centre) {
    // The box shrinks by the radius and the distance is later reduced by it, so `half` is the full
    // half-size, rounding included. The radius should not exceed the smaller half.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    // The first term measures points beyond the shrunken box, the second is negative for points
    // within it; one of them is always zero.
    return Edge(glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                radius);
}

float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> corners) {
    glm::vec2 centre(0.0f);
    for (const glm::vec2& corner : corners) centre += corner / float(corners.size());
    const glm::vec2* corner = corners.begin();
    float distance = -1.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corner[i], b = corner[(i + 1) % corners.size()];
        glm::vec2 outward = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
        // The mean of the corners lies inside a convex polygon, so a normal facing it is flipped;
        // that is why the turning direction doesn't matter. Neighbouring corners must differ, or
        // normalize divides by zero.
        if (glm::dot(centre - a, outward) > 0.0f) outward = -outward;
        // The largest distance over the edges' lines is an intersection of half-planes, which is
        // why a concave outline would come out wrong.
        distance = std::max(distance, glm::dot(p - a, outward));
    }
    return Edge(distance);
}

float Stroke(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 ab = b - a;
    // Clamping to the ends is what rounds them. The points a and b must differ, or this is 0/0.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return Edge(glm::length(p - (a + t * ab)) - halfWidth);
}

float Ring(glm::vec2 p, float outer, float inner, glm::vec2 centre) {
    return std::min(Circle(p, outer, centre), 1.0f - Circle(p, inner, centre));
}

namespace {

float Star(glm::vec2 p) {
    // Five points: the star is its centre pentagon and five triangles. They tile it edge to edge,
    // so their coverages add up: taking the largest would leave a faint seam along each shared edge.
    struct Points {
        std::array<glm::vec2, 5> outer, inner;
    };
    static const Points points = [] {
        Points made;
        for (int i = 0; i < 5; ++i) {
            // y runs downwards, so -90 degrees puts the first point at the top. Each inner corner
            // follows its outer one by 36 degrees.
            const float a = -std::numbers::pi_v<float> / 2 + i * 2 * std::numbers::pi_v<float> / 5;
            const float b = a + std::numbers::pi_v<float> / 5;
            made.outer[i] = glm::vec2(0.5f) + 0.48f * glm::vec2(std::cos(a), std::sin(a));
            made.inner[i] = glm::vec2(0.5f) + 0.2f * glm::vec2(std::cos(b), std::sin(b));
        }
        return made;
    }();
    const auto& [outer, inner] = points;
    float coverage = Polygon(p, {inner[0], inner[1], inner[2], inner[3], inner[4]});
    // Outer point i stands between inner corners i - 1 and i; adding 4 modulo 5 steps back without
    // going negative, so point 0 uses corners 4 and 0.
    for (int i = 0; i < 5; ++i)
        coverage += Polygon(p, {inner[(i + 4) % 5], outer[i], inner[i]});
    return std::min(coverage, 1.0f);
}

}  // namespace

const NamedShapes& BasicShapes() {
    static const NamedShapes shapes = {
        {"white", [](glm::vec2) { return 1.0f; }},
        {"circle", [](glm::vec2 p) { return Circle(p, 0.48f); }},
        {"ring", [](glm::vec2 p) { return Ring(p, 0.48f, 0.36f); }},
        {"rounded",
         [](glm::vec2 p) {
             return RoundedBox(p, {0.49f, 0.49f}, 0.15f);
         }},
        {"star", &Star},
        {"arrow",
         [](glm::vec2 p) {
             return std::max(
                 Polygon(p, {{0.5f, 0.05f}, {0.08f, 0.5f}, {0.92f, 0.5f}}),
                 Polygon(p, {{0.35f, 0.45f}, {0.35f, 0.95f}, {0.65f, 0.95f}, {0.65f, 0.45f}}));
         }},
        {"lock",
         [](glm::vec2 p) {
             // Adding to p moves the shape the other way: this ring is centred at y = 0.38.
             const float shackle = std::min(Circle(p + glm::vec2(0, 0.12f), 0.26f),
                                            1.0f - Circle(p + glm::vec2(0, 0.12f), 0.16f));
             // The cut at 0.45 is hidden by the body, whose top edge is at 0.40.
             const float upper = p.y < 0.45f ? shackle : 0.0f;
             const float body = RoundedBox(p - glm::vec2(0, 0.16f), {0.34f, 0.26f}, 0.06f);
             const float keyhole = Circle(p - glm::vec2(0, 0.14f), 0.06f);
             return std::max(upper, body * (1.0f - keyhole));
         }},
        {"coin",
         [](glm::vec2 p) {
             return std::max(std::min(Circle(p, 0.48f), 1.0f - Circle(p, 0.40f)), Circle(p, 0.32f));
         }},
        {"pin",
         [](glm::vec2 p) {
             const float head = Circle(p + glm::vec2(0, 0.15f), 0.3f) *
                                (1.0f - Circle(p + glm::vec2(0, 0.15f), 0.12f));
             // The hole reaches down to y = 0.47, past the point's top edge at 0.45, so it has to
             // be cut from both pieces.
             return std::max(head, Polygon(p, {{0.26f, 0.45f}, {0.5f, 0.97f}, {0.74f, 0.45f}}) *
                                       (1.0f - Circle(p + glm::vec2(0, 0.15f), 0.12f)));
         }},
    };
    return shapes;
}

}  // namespace engine::sprites
