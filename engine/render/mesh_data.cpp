/*
 * Builds triangle meshes out of simple shapes, each placed by a matrix. The shape methods work out
 * corners, move them with the matrix and pass them on to Triangle, which gives each face one flat
 * normal and the builder's current colour and surface, and appends three vertices of its own. The
 * winding of the corners decides which way a face looks: some shapes list them in the right order
 * and hold a Placement to allow for mirroring, others let Outward choose the order. Build comes
 * last, as it moves the vertices out and measures their bounds.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/core/game_object.h"

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The result's w is dropped, so the matrix must be affine, without perspective.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Indexed by the value of SurfaceKind in both directions, so a name must stand at its kind's
// position.
constexpr std::string_view kSurfaceNames[kSurfaceKindCount] = {
    "paint", "asphalt", "grass", "dirt", "sand", "snow", "brick", "plaster", "roof_tiles", "wood",
};

// Point `i` of `segments` round the Y axis, going from +X towards +Z. The shapes' corner orders
// rely on this direction.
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

// Half the diagonal of the bounding box, so a sphere of this radius round the box's centre holds
// the whole mesh. A cube of side 1 gives about 0.87, not 0.5.
float MeshData::Radius() const {
    return glm::length(boundsMax - boundsMin) * 0.5f;
}

MeshBuilder::Placement::Placement(MeshBuilder& builder, const glm::mat4& at) : builder_(builder) {
    // A mirroring placement turns every face inside out; swapping two corners turns it back.
    builder_.mirrored_ = glm::determinant(glm::mat3(at)) < 0.0f;
}

// Resets to false rather than to an earlier value, so placements must not be nested: the inner
// one's end would switch mirroring off for the rest of the outer one.
MeshBuilder::Placement::~Placement() {
    builder_.mirrored_ = false;
}

// The normal follows the winding: it is the cross product of b - a and c - a, so the order of the
// corners alone says which side is the front.
void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b0, const glm::vec3& c0) {
    const glm::vec3& b = mirrored_ ? c0 : b0;
    const glm::vec3& c = mirrored_ ? b0 : c0;
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    // The length is twice the triangle's area. Written as a negated comparison so that NaN corners
    // are dropped as well.
    if (!(length > 1e-12f)) return;  // a degenerate triangle shows nothing and has no normal
    const glm::vec3 normal = cross / length;
    vertices_.push_back({a, normal, color_, 1.0f, surface_});
    vertices_.push_back({b, normal, color_, 1.0f, surface_});
    vertices_.push_back({c, normal, color_, 1.0f, surface_});
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec3& colourA, const glm::vec3& colourB, const glm::vec3& colourC) {
    const size_t first = vertices_.size();
    Triangle(a, b, c);
    // Triangle may have added nothing, and then there are no three new vertices to colour.
    if (vertices_.size() == first) return;
    vertices_[first].color = colourA;
    vertices_[first + 1].color = colourB;
    vertices_[first + 2].color = colourC;
}

// Takes the corners in order round the edge and splits along a-c. Each half is dropped on its own
// when degenerate, so a quad with a equal to b still leaves the triangle a, c, d.
void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// `a` and `b` are the left edge, `c` and `d` the right one. `wear` goes to all the corners alike.
void MeshBuilder::RoadQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec3& d, glm::vec2 lanes, float wear) {
    const size_t first = vertices_.size();
    Quad(a, b, c, d);
    // Corners on the left edge lie at lanes.x; mirroring keeps each corner with its position.
    for (size_t i = first; i < vertices_.size(); ++i) {
        // Exact comparison works because Triangle stores positions unchanged. Going by index
        // instead would fail as soon as Quad dropped one of its halves.
        const bool left = vertices_[i].position == a || vertices_[i].position == b;
        vertices_[i].lane = {left ? lanes.x : lanes.y, wear};
    }
}

// A cube of side 1 round the origin, before `at`. Bits 0, 1 and 2 of a corner's number choose the
// positive side of x, y and z, so corner 5 is (0.5, -0.5, 0.5). Each face lists its corners so
// that the normal points out: 0, 2, 3 gives (0, 0, -1).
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

// Diameter 1 and height 1 along Y, before `at`. Each segment adds two side triangles and one for
// each cap, so 16 segments make 64 triangles. Fewer than three segments enclose nothing.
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

// The base has diameter 1 at y = -0.5 and the tip is at y = 0.5, before `at`. Each segment is one
// side triangle and one of the base.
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

// Diameter 1, before `at`; ring 0 is the pole at +Y and ring `rings` the one at -Y, so at least
// two rings are needed for any volume. With 8 rings and 12 segments it makes 12 * (2 * 8 - 2) =
// 168 triangles.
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
            // The poles are handled here rather than left to the degenerate test: the sine of pi
            // is not quite zero in floats, so at the lower pole a sliver could pass it.
            if (r == 0)
                Triangle(a, c, d);  // a and b are both the pole
            else if (r == rings - 1)
                Triangle(a, b, c);  // c and d are both the pole
            else
                Quad(a, b, c, d);
        }
    }
}

// Keeps the winding when its normal points away from `centre`, and otherwise swaps two corners.
// That is right for convex shapes with `centre` inside. The points are already placed, so
// mirroring is allowed for by the test itself; a caller must not hold a Placement too, or Triangle
// would swap once more.
void MeshBuilder::Outward(const glm::vec3& centre, const glm::vec3& a, const glm::vec3& b,
                          const glm::vec3& c) {
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) >= 0.0f)
        Triangle(a, b, c);
    else
        Triangle(a, c, b);
}

void MeshBuilder::BeveledBox(const glm::mat4& at, const glm::vec3& size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // At most 45% of the shortest side, so a strip of each flat face remains. A size of (2, 1, 4)
    // limits the bevel to 0.45.
    const float b = std::clamp(bevel, 0.0f, 0.45f * std::min({h.x, h.y, h.z}) * 2.0f);
    const glm::vec3 centre = Apply(at, glm::vec3(0.0f));
    // Each corner of the box becomes three points, one on each of the faces that meet there.
    auto point = [&](int axis, glm::vec3 sign) {
        // Pulled in by the bevel on all axes, then pushed back out to the full size on its own.
        // For a cube of side 2 and a bevel of 0.1, the (+, +, +) corner gives (1, 0.9, 0.9), (0.9,
        // 1, 0.9) and (0.9, 0.9, 1).
        glm::vec3 p = sign * (h - glm::vec3(b));
        p[axis] = sign[axis] * h[axis];
        return Apply(at, p);
    };
    auto sign = [](int i) {
        return glm::vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    };
    auto quad = [&](const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                    const glm::vec3& p3) {
        Outward(centre, p0, p1, p2);
        Outward(centre, p0, p2, p3);
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            auto at_ = [&](float su, float sv) {
                glm::vec3 s(0.0f);
                s[axis] = side;
                s[u] = su;
                s[v] = sv;
                return point(axis, s);
            };
            quad(at_(-1, -1), at_(1, -1), at_(1, 1), at_(-1, 1));
        }
        // The four edges along `axis`, each between the faces of `u` and `v`.
        if (b <= 0.0f) continue;
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f}) {
                glm::vec3 s0(0.0f), s1(0.0f);
                s0[axis] = -1;
                s1[axis] = 1;
                s0[u] = s1[u] = su;
                s0[v] = s1[v] = sv;
                // The strip joins the point on the `u` face to the one on the `v` face at both
                // ends of the edge, using the same points as the flat faces, so no gap opens.
                quad(point(u, s0), point(u, s1), point(v, s1), point(v, s0));
            }
    }
    if (b <= 0.0f) return;
    // A triangle closes the hole left at each corner. With a bevel the box comes to 12 + 24 + 8 =
    // 44 triangles, without one to 12.
    for (int i = 0; i < 8; ++i) Outward(centre, point(0, sign(i)), point(1, sign(i)), point(2, sign(i)));
}

void MeshBuilder::BeveledCylinder(const glm::mat4& at, float diameter, float height, float bevel,
                                  int segments) {
    const float r = diameter * 0.5f, h = height * 0.5f;
    // At most 0.9 of the smaller of radius and half height: a diameter of 2 and a height of 1
    // limit the bevel to 0.45.
    const float b = std::clamp(bevel, 0.0f, 0.45f * std::min(r, h) * 2.0f);
    const glm::vec3 centre = Apply(at, glm::vec3(0.0f));
    const glm::vec3 top = Apply(at, {0, h, 0}), bottom = Apply(at, {0, -h, 0});
    for (int i = 0; i < segments; ++i) {
        auto p = [&](float radius, float y, int k) {
            return Apply(at, OnCircle(radius, y, k, segments));
        };
        // The outline runs from the side, shortened by the bevel at both ends, to caps narrowed by
        // it. With no bevel the cap points fall on the side's ends, so the caps still meet it and
        // the slanted faces can be left out.
        const glm::vec3 sideLow0 = p(r, -h + b, i), sideLow1 = p(r, -h + b, i + 1);
        const glm::vec3 sideHigh0 = p(r, h - b, i), sideHigh1 = p(r, h - b, i + 1);
        const glm::vec3 capTop0 = p(r - b, h, i), capTop1 = p(r - b, h, i + 1);
        const glm::vec3 capLow0 = p(r - b, -h, i), capLow1 = p(r - b, -h, i + 1);
        Outward(centre, sideLow0, sideHigh0, sideHigh1);
        Outward(centre, sideLow0, sideHigh1, sideLow1);
        if (b > 0.0f) {
            Outward(centre, sideHigh0, capTop0, capTop1);
            Outward(centre, sideHigh0, capTop1, sideHigh1);
            Outward(centre, sideLow0, capLow1, capLow0);
            Outward(centre, sideLow0, sideLow1, capLow1);
        }
        Outward(centre, top, capTop0, capTop1);
        Outward(centre, bottom, capLow0, capLow1);
    }
}

void MeshBuilder::Wedge(const glm::mat4& at) {
    // The centroid of the triangular section, whose heights are -0.5, -0.5 and 0.5. It lies inside
    // the prism, as Outward needs.
    const glm::vec3 centre = Apply(at, {0, -1.0f / 6.0f, 0});
    glm::vec3 p[6];
    for (int side = 0; side < 2; ++side) {
        const float x = side ? 0.5f : -0.5f;
        // Corners 0 to 2 are the end at x = -0.5 and 3 to 5 the same ones at x = 0.5, so corner e
        // faces corner 3 + e. The ridge runs along X at z = 0.
        p[side * 3 + 0] = Apply(at, {x, -0.5f, -0.5f});
        p[side * 3 + 1] = Apply(at, {x, -0.5f, 0.5f});
        p[side * 3 + 2] = Apply(at, {x, 0.5f, 0.0f});
    }
    Outward(centre, p[0], p[1], p[2]);
    Outward(centre, p[3], p[4], p[5]);
    for (int e = 0; e < 3; ++e) {
        const int f = (e + 1) % 3;
        Outward(centre, p[e], p[f], p[3 + f]);
        Outward(centre, p[e], p[3 + f], p[3 + e]);
    }
}

// `inner` and `outer` are radii, with `inner` the smaller. The corner orders are written out
// because the inside wall faces the axis, where Outward would turn it the wrong way. An inner
// radius of 0 gives a solid disc, as the collapsed triangles are dropped.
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

// Normals are worked out again from the placed corners, so the mesh's own are not read and uneven
// scaling needs no correction. One or two vertices left over after the last whole triangle are
// ignored.
void MeshBuilder::Append(const MeshData& mesh, const glm::mat4& at) {
    const Placement placement(*this, at);
    const SurfaceKind savedSurface = surface_;
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        // Triangle stamps the builder's current surface on its corners, so it is set from the
        // first corner of each source triangle, and the caller's choice is put back after the
        // loop.
        surface_ = mesh.vertices[i].surface;
        const size_t first = vertices_.size();
        Triangle(Apply(at, mesh.vertices[i].position), Apply(at, mesh.vertices[i + 1].position),
                 Apply(at, mesh.vertices[i + 2].position));
        if (vertices_.size() == first) continue;
        // Mirroring swaps the second and third corners, so what they carry swaps with them.
        const size_t corners[3] = {i, mirrored_ ? i + 2 : i + 1, mirrored_ ? i + 1 : i + 2};
        for (size_t k = 0; k < 3; ++k) {
            vertices_[first + k].color = mesh.vertices[corners[k]].color;
            vertices_[first + k].occlusion = mesh.vertices[corners[k]].occlusion;
            vertices_[first + k].lane = mesh.vertices[corners[k]].lane;
        }
    }
    surface_ = savedSurface;
}

// Callable only on an rvalue, as it empties the builder. With no vertices the bounds stay as
// MeshData sets them.
MeshData MeshBuilder::Build() && {
    MeshData mesh;
    mesh.vertices = std::move(vertices_);
    if (mesh.vertices.empty()) return mesh;
    // Starts from a real vertex, not from zero: a mesh lying between x = 10 and 12 would otherwise
    // get bounds reaching back to the origin.
    mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
    for (const MeshVertex& v : mesh.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
    return mesh;
}

// Scales first, then moves, so `position` is not scaled. A Box at (0, 1, 0) with scale 2 reaches
// from y = 0 to 2.
glm::mat4 At(const glm::vec3& position, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Scales along the shape's own axes, then turns, then moves. Turning before an uneven scale would
// skew the shape.
glm::mat4 AtRotated(const glm::vec3& position, const glm::vec3& eulerDegrees,
                    const glm::vec3& scale) {
    return glm::scale(
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees)),
        scale);
}

}  // namespace engine
