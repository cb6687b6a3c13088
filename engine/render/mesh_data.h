#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// What a face is made of, so the shaders can draw its small-scale detail (lane wear, blades of
// grass, courses of brick) instead of one flat colour. Paint is plain coloured metal or plastic.
enum class SurfaceKind : uint8_t {
    Paint,
    Asphalt,
    Grass,
    Dirt,
    Sand,
    Snow,
    Brick,
    Plaster,
    RoofTiles,
    Wood,
};
inline constexpr int kSurfaceKindCount = int(SurfaceKind::Wood) + 1;

// Lower-case names as model files write them ("roof_tiles"); none for an unknown name.
std::string_view SurfaceKindName(SurfaceKind kind);
std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name);

// One corner of a flat-shaded triangle: every triangle carries its own face normal, which gives
// the low-poly look without a normal per shared corner. `occlusion` is the baked ambient light
// that reaches the corner, 1 in the open and towards 0 in creases.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 color;
    float occlusion = 1.0f;
    SurfaceKind surface = SurfaceKind::Paint;
    // On a road: x counts lanes across it from its left edge, where the shaders lay the worn
    // tracks of the tyres and the lighter crown between lanes; y is how worn it is there, from 0
    // (plain, as everything that is not a road) to 1, the same at every corner of a triangle.
    glm::vec2 lane{0.0f};
};

// Vertices of a mesh that lie close together, so that a large mesh (a square of merged scenery)
// is culled and simplified a part at a time: a range of `vertices` and the matching ranges of
// `farVertices` (of `vertices` again when the mesh has none) and of `coarseVertices` (unused
// when the mesh has none), with the box that holds them.
struct MeshCluster {
    uint32_t first = 0, count = 0;
    uint32_t farFirst = 0, farCount = 0;
    uint32_t coarseFirst = 0, coarseCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// A triangle list in the mesh's own space, with the box that holds it.
struct MeshData {
    std::vector<MeshVertex> vertices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    // The same outline in fewer triangles, drawn where a pixel is wider than the detail left
    // out; empty when the mesh has no plainer form. Only the renderer reads it: colliders and
    // navigation keep to `vertices`.
    std::vector<MeshVertex> farVertices;
    // Plainer still, for where a pixel is wider than a window: only a large model's large parts,
    // in few facets; empty when the mesh has no such form.
    std::vector<MeshVertex> coarseVertices;
    // Empty: the whole mesh is one cluster.
    std::vector<MeshCluster> clusters;

    glm::vec3 Center() const { return (boundsMin + boundsMax) * 0.5f; }
    // Of the sphere around the bounding box, for culling.
    float Radius() const;
};

// Builds meshes from shapes placed by a transform and painted in one colour each. Normals come
// from the placed triangle, so any scale or shear keeps the lighting right.
class MeshBuilder {
public:
    MeshBuilder& Paint(const glm::vec3& color) {
        color_ = color;
        return *this;
    }
    MeshBuilder& Surface(SurfaceKind surface) {
        surface_ = surface;
        return *this;
    }

    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // A triangle whose corners take colours of their own, blended across the face.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& colourA,
                  const glm::vec3& colourB, const glm::vec3& colourC);
    // Corners counter-clockwise seen from the front.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    // A stretch of road surface worn by `wear`: `a` and `d` on the cross-section it starts at,
    // `b` and `c` on the one it ends at, `a` and `b` on its left edge, where the lane count is
    // `lanes.x`, and `c` and `d` on its right, at `lanes.y` (see MeshVertex::lane).
    void RoadQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                  glm::vec2 lanes, float wear);

    // Unit shapes centred on the origin (a box of side 1, a cylinder and a cone of diameter 1 and
    // height 1 along Y, a sphere of diameter 1), placed by `at`.
    void Box(const glm::mat4& at);
    void Cylinder(const glm::mat4& at, int segments = 12);
    void Cone(const glm::mat4& at, int segments = 12);
    void Sphere(const glm::mat4& at, int rings = 6, int segments = 10);
    // A box of the given size whose edges and corners are cut back by `bevel`, so that light
    // catches them; placed by `at`, which should not scale (the bevel would stretch with it).
    void BeveledBox(const glm::mat4& at, const glm::vec3& size, float bevel);
    // A cylinder of the given diameter and height along Y with both rims cut back by `bevel`.
    void BeveledCylinder(const glm::mat4& at, float diameter, float height, float bevel,
                         int segments = 12);
    // A unit prism with a triangular section in YZ, its ridge along X on top: a gable roof.
    void Wedge(const glm::mat4& at);
    // A flat ring in the XZ plane between the two radii, `height` thick.
    void Ring(const glm::mat4& at, float inner, float outer, float height, int segments = 24);

    // Appends another mesh placed by `at`, keeping its colours, surfaces and occlusion.
    void Append(const MeshData& mesh, const glm::mat4& at);

    MeshData Build() &&;

private:
    // Set for the duration of one placed shape.
    class Placement {
    public:
        Placement(MeshBuilder& builder, const glm::mat4& at);
        ~Placement();

    private:
        MeshBuilder& builder_;
    };

    // A triangle of a convex shape around `centre`, turned to face away from it; shapes built
    // this way need no mirroring fix-up.
    void Outward(const glm::vec3& centre, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c);

    glm::vec3 color_{1.0f};
    SurfaceKind surface_ = SurfaceKind::Paint;
    bool mirrored_ = false;
    std::vector<MeshVertex> vertices_;
};

// Placement helpers for building models: translate, scale, rotate about an axis (degrees).
glm::mat4 At(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f));
glm::mat4 AtRotated(const glm::vec3& position, const glm::vec3& eulerDegrees,
                    const glm::vec3& scale);

}  // namespace engine
