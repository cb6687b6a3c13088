#include "engine/render/mesh_data.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/core/game_object.h"

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

constexpr std::string_view kSurfaceNames[kSurfaceKindCount] = {
    "paint", "asphalt", "grass", "dirt", "sand", "snow", "brick", "plaster", "roof_tiles", "wood",
};

glm::vec3 OnCircle(float radius, float y, int i, int segments) {
    const float angle = kTau * float(i) / float(segments);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

std::string_view SurfaceKindName(SurfaceKind kind) {
    return kSurfaceNames[int(kind)];
}

std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name) {
    for (int i = 0; i < kSurfaceKindCount; ++i)
        if (kSurfaceNames[i] == name) return SurfaceKind(i);
    return std::nullopt;
}

float MeshData::Radius() const {
    return glm::length(boundsMax - boundsMin) * 0.5f;
}

MeshBuilder::Placement::Placement(MeshBuilder& builder, const glm::mat4& at) : builder_(builder) {
    // A mirroring placement turns every face inside out; swapping two corners turns it back.
    builder_.mirrored_ = glm::determinant(glm::mat3(at)) < 0.0f;
}

MeshBuilder::Placement::~Placement() {
    builder_.mirrored_ = false;
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b0, const glm::vec3& c0) {
    const glm::vec3& b = mirrored_ ? c0 : b0;
    const glm::vec3& c = mirrored_ ? b0 : c0;
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    if (!(length > 1e-12f)) return;  // a degenerate triangle shows nothing and has no normal
    const glm::vec3 normal = cross / length;
    vertices_.push_back({a, normal, color_, 1.0f, surface_});
    vertices_.push_back({b, normal, color_, 1.0f, surface_});
    vertices_.push_back({c, normal, color_, 1.0f, surface_});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Box(const glm::mat4& at) {
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = Apply(at, {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    const Placement placement(*this, at);
    auto face = [&](int a, int b, int c, int d) { Quad(p[a], p[b], p[c], p[d]); };
    face(0, 2, 3, 1);  // -Z
    face(4, 5, 7, 6);  // +Z
    face(0, 4, 6, 2);  // -X
    face(1, 3, 7, 5);  // +X
    face(0, 1, 5, 4);  // -Y
    face(2, 6, 7, 3);  // +Y
}

void MeshBuilder::Cylinder(const glm::mat4& at, int segments) {
    const Placement placement(*this, at);
    const glm::vec3 top = Apply(at, {0, 0.5f, 0});
    const glm::vec3 bottom = Apply(at, {0, -0.5f, 0});
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 b0 = Apply(at, OnCircle(0.5f, -0.5f, i, segments));
        const glm::vec3 b1 = Apply(at, OnCircle(0.5f, -0.5f, i + 1, segments));
        const glm::vec3 t0 = Apply(at, OnCircle(0.5f, 0.5f, i, segments));
        const glm::vec3 t1 = Apply(at, OnCircle(0.5f, 0.5f, i + 1, segments));
        Quad(b0, t0, t1, b1);
        Triangle(top, t1, t0);
        Triangle(bottom, b0, b1);
    }
}

void MeshBuilder::Cone(const glm::mat4& at, int segments) {
    const Placement placement(*this, at);
    const glm::vec3 tip = Apply(at, {0, 0.5f, 0});
    const glm::vec3 bottom = Apply(at, {0, -0.5f, 0});
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 b0 = Apply(at, OnCircle(0.5f, -0.5f, i, segments));
        const glm::vec3 b1 = Apply(at, OnCircle(0.5f, -0.5f, i + 1, segments));
        Triangle(b0, tip, b1);
        Triangle(bottom, b0, b1);
    }
}

void MeshBuilder::Sphere(const glm::mat4& at, int rings, int segments) {
    const Placement placement(*this, at);
    auto point = [&](int ring, int segment) {
        const float polar = std::numbers::pi_v<float> * float(ring) / float(rings);
        const float azimuth = kTau * float(segment) / float(segments);
        return Apply(at, 0.5f * glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                          std::sin(polar) * std::sin(azimuth)));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                            d = point(r + 1, s);
            if (r == 0)
                Triangle(a, c, d);  // a and b are both the pole
            else if (r == rings - 1)
                Triangle(a, b, c);  // c and d are both the pole
            else
                Quad(a, b, c, d);
        }
    }
}

void MeshBuilder::Ring(const glm::mat4& at, float inner, float outer, float height, int segments) {
    const Placement placement(*this, at);
    const float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        auto p = [&](float radius, float y, int k) {
            return Apply(at, OnCircle(radius, y, k, segments));
        };
        Quad(p(inner, h, i), p(inner, h, i + 1), p(outer, h, i + 1), p(outer, h, i));      // top
        Quad(p(inner, -h, i), p(outer, -h, i), p(outer, -h, i + 1), p(inner, -h, i + 1));  // bottom
        Quad(p(outer, -h, i), p(outer, h, i), p(outer, h, i + 1), p(outer, -h, i + 1));  // outside
        Quad(p(inner, -h, i), p(inner, -h, i + 1), p(inner, h, i + 1), p(inner, h, i));  // inside
    }
}

void MeshBuilder::Append(const MeshData& mesh, const glm::mat4& at) {
    const Placement placement(*this, at);
    const glm::vec3 savedColor = color_;
    const SurfaceKind savedSurface = surface_;
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        color_ = mesh.vertices[i].color;
        surface_ = mesh.vertices[i].surface;
        const size_t first = vertices_.size();
        // Mirroring swaps the second and third corners, so their occlusion swaps with them.
        const size_t b = mirrored_ ? i + 2 : i + 1, c = mirrored_ ? i + 1 : i + 2;
        Triangle(Apply(at, mesh.vertices[i].position), Apply(at, mesh.vertices[i + 1].position),
                 Apply(at, mesh.vertices[i + 2].position));
        if (vertices_.size() == first) continue;
        vertices_[first].occlusion = mesh.vertices[i].occlusion;
        vertices_[first + 1].occlusion = mesh.vertices[b].occlusion;
        vertices_[first + 2].occlusion = mesh.vertices[c].occlusion;
    }
    color_ = savedColor;
    surface_ = savedSurface;
}

MeshData MeshBuilder::Build() && {
    MeshData mesh;
    mesh.vertices = std::move(vertices_);
    if (mesh.vertices.empty()) return mesh;
    mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
    for (const MeshVertex& v : mesh.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
    return mesh;
}

glm::mat4 At(const glm::vec3& position, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

glm::mat4 AtRotated(const glm::vec3& position, const glm::vec3& eulerDegrees,
                    const glm::vec3& scale) {
    return glm::scale(
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees)),
        scale);
}

}  // namespace engine
