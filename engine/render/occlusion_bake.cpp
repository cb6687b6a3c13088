/*
 * Darkens each mesh vertex by how much of the space in front of it is filled by the model's own
 * shapes. BakeOcclusion turns the occluders into Volumes, each with an inverse matrix and a
 * bounding box, then follows 14 directions from each vertex and tests up to three points along
 * each with Inside. The result goes into vertex.occlusion, from 1 for open down to 0.25 for fully
 * closed.
 */
#include "engine/render/occlusion_bake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <numbers>

namespace engine {

namespace {

// How far the shading reaches, in metres: about the gap between a wheel and its arch.
constexpr std::array<float, 3> kReach = {0.08f, 0.22f, 0.45f};
constexpr int kDirections = 14;
// Even a fully closed corner keeps some light, as bounced light would give it.
constexpr float kStrength = 0.75f;

struct Volume {
    Occluder::Shape shape;
    glm::mat4 toUnit;
    float inner;
    glm::vec3 min, max;
};

// The bounding box is a cheap way out before the matrix product. After it the test runs in the
// unit shape's space, where shapes span -0.5 to 0.5.
bool Inside(const Volume& v, const glm::vec3& point) {
    if (glm::any(glm::lessThan(point, v.min)) || glm::any(glm::greaterThan(point, v.max)))
        return false;
    const glm::vec3 p = glm::vec3(v.toUnit * glm::vec4(point, 1.0f));
    if (std::abs(p.y) > 0.5f) return false;
    switch (v.shape) {
        case Occluder::Shape::Box: return std::abs(p.x) <= 0.5f && std::abs(p.z) <= 0.5f;
        case Occluder::Shape::Cylinder: return p.x * p.x + p.z * p.z <= 0.25f;
        case Occluder::Shape::Cone: {
            // The radius shrinks with height: 0.5 at the base, 0.25 halfway up and 0 at the tip.
            const float r = 0.5f * (0.5f - p.y);
            return p.x * p.x + p.z * p.z <= r * r;
        }
        case Occluder::Shape::Sphere: return glm::dot(p, p) <= 0.25f;
        case Occluder::Shape::Wedge:
            return std::abs(p.x) <= 0.5f && std::abs(p.z) <= 0.5f * (0.5f - p.y);
        case Occluder::Shape::Ring: {
            const float r2 = p.x * p.x + p.z * p.z;
            return r2 <= 0.25f && r2 >= v.inner * v.inner;
        }
    }
    return false;
}

Volume MakeVolume(const Occluder& o) {
    Volume v{o.shape, glm::inverse(o.placement), o.innerRadius, glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        const glm::vec3 p = glm::vec3(o.placement * glm::vec4(corner, 1.0f));
        v.min = glm::min(v.min, p);
        v.max = glm::max(v.max, p);
    }
    return v;
}

// Directions spread over the half-space around +Z, denser towards the pole as light is.
std::array<glm::vec3, kDirections> HemisphereDirections() {
    std::array<glm::vec3, kDirections> dirs{};
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < kDirections; ++i) {
        // Taking the root of evenly spaced t spreads the directions by the cosine law, so a plain
        // count of hits needs no weights. The half step keeps t off 0 and 1: it runs from about
        // 0.036 to 0.964.
        const float t = (float(i) + 0.5f) / float(kDirections);
        const float r = std::sqrt(t);
        const float angle = golden * float(i);
        dirs[size_t(i)] = {r * std::cos(angle), r * std::sin(angle), std::sqrt(1.0f - t)};
    }
    return dirs;
}

}  // namespace

void BakeOcclusion(MeshData& mesh, const std::vector<Occluder>& occluders, bool groundBelow) {
    std::vector<Volume> volumes;
    volumes.reserve(occluders.size());
    for (const Occluder& o : occluders) volumes.push_back(MakeVolume(o));
    static const std::array<glm::vec3, kDirections> kHemisphere = HemisphereDirections();
    std::vector<const Volume*> near;
    for (MeshVertex& vertex : mesh.vertices) {
        const glm::vec3 n = vertex.normal;
        // The helper axis must not run along the normal, or the cross product would be zero and
        // normalize would divide by zero.
        const glm::vec3 helper = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 t = glm::normalize(glm::cross(helper, n));
        const glm::vec3 b = glm::cross(n, t);
        // Lifted 0.01 along the normal so that the samples start off the surface the vertex lies
        // on.
        const glm::vec3 origin = vertex.position + n * 0.01f;
        near.clear();
        const glm::vec3 reach(kReach.back());
        for (const Volume& v : volumes)
            if (glm::all(glm::greaterThanEqual(origin + reach, v.min)) &&
                glm::all(glm::lessThanEqual(origin - reach, v.max)))
                near.push_back(&v);
        int closed = 0;
        for (const glm::vec3& d : kHemisphere) {
            const glm::vec3 direction = t * d.x + b * d.y + n * d.z;
            for (float distance : kReach) {
                const glm::vec3 p = origin + direction * distance;
                if ((groundBelow && p.y < 0.0f) ||
                    std::any_of(near.begin(), near.end(), [&](const Volume* v) { return Inside(*v, p); })) {
                    // A direction counts once, at its first blocked point. With 7 of 14 closed the
                    // vertex gets 1 - 0.75 * 0.5 = 0.625.
                    ++closed;
                    break;
                }
            }
        }
        vertex.occlusion = 1.0f - kStrength * float(closed) / float(kDirections);
    }
}

}  // namespace engine
