/*
 * Fits a height grid to flat areas and roads, then turns pieces of it into coloured triangles.
 * ShapeGround first gathers at each corner the strongest claim on its height, flat areas before
 * roads, and changes the heights in one last pass. It returns each corner's distance from the
 * nearest asphalt edge, which GroundMesh takes to wear the grass and choose surfaces. Pieces built
 * with a step above one also get a skirt around their edge.
 */
#include "engine/terrain/ground_shaping.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <utility>

namespace engine {

namespace {

// How far below the asphalt the ground lies, so that it never shows through between samples.
constexpr float kUnderRoad = 0.12f;
// The least room left between a bridge's deck and the ground under it.
constexpr float kBridgeClearance = 4.0f;
// Wheels wear the grass off this far beyond a road's edge, fading out over as much again.
constexpr float kVerge = 2.0f;
// Stays at corners that no road segment reaches, and is large enough for the wear there to come
// out as 0.
constexpr float kFarFromRoads = 1e9f;

// Eases from 0 to 1 with no slope at either end, so a shoulder meets the flat and the open ground
// without a crease. The clamp lets callers pass distances that lie inside the flat part, which are
// negative.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A number from 0 to 1 that changes from cell to cell, for colour variety without noise.
float CellHash(int i, int j) {
    // Unsigned arithmetic, so the products wrap around instead of overflowing.
    uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65535.0f;
}

// The winning claim on one grid corner: weight 0 leaves the ground as it was, 1 replaces it with
// `height`. The bridge ceiling is a separate limit, so code that replaces a claim has to carry it
// over.
struct Pull {
    float weight = 0.0f;
    float height = 0.0f;
    float bridgeCeiling = 1e30f;  // under a bridge
    bool road = false;
};

}  // namespace

// A flat area is read as x, z, radius and height. `roads.samples` runs parallel to `roads.roads`,
// so both are indexed by the same road number.
std::vector<float> ShapeGround(HeightGrid& grid, const std::vector<glm::vec4>& flatAreas,
                               const RoadLayout& roads, float shoulder) {
    shoulder = std::max(shoulder, 0.1f);
    const int columns = grid.Columns(), rows = grid.Rows();
    std::vector<Pull> pulls(size_t(columns) * size_t(rows));
    std::vector<float> roadside(pulls.size(), kFarFromRoads);
    const glm::vec2 half = grid.HalfExtent();
    const float cell = grid.CellSize();
    // Visits the corners around a rectangle, rounding outwards and clamping to the grid. With a
    // half extent of 50 and cells of 2, x from -3 to 3 covers columns 23 to 27. A rectangle wholly
    // off the grid gives an empty range.
    auto cornersNear = [&](glm::vec2 lo, glm::vec2 hi, auto&& visit) {
        const int i0 = std::max(0, int(std::floor((lo.x + half.x) / cell)));
        const int i1 = std::min(columns - 1, int(std::ceil((hi.x + half.x) / cell)));
        const int j0 = std::max(0, int(std::floor((lo.y + half.y) / cell)));
        const int j1 = std::min(rows - 1, int(std::ceil((hi.y + half.y) / cell)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) visit(i, j, pulls[size_t(j) * size_t(columns) + size_t(i)]);
    };
    for (const glm::vec4& area : flatAreas) {
        const float reach = area.z + shoulder;
        cornersNear({area.x - reach, area.y - reach}, {area.x + reach, area.y + reach}, [&](int i, int j, Pull& pull) {
            const glm::vec3 c = grid.Corner(i, j);
            const float d = glm::length(glm::vec2(c.x - area.x, c.z - area.y));
            // Full weight inside the radius, fading over the shoulder: radius 10 and shoulder 4
            // give 0.5 at a distance of 12.
            const float w = 1.0f - Smooth((d - area.z) / shoulder);
            // The comparison is strict, so where two flat areas pull equally the earlier one in
            // the list stays.
            if (w > pull.weight) pull = {w, area.w, pull.bridgeCeiling, false};
        });
    }
    for (size_t r = 0; r < roads.roads.size(); ++r) {
        const std::vector<RoadSample>& line = roads.samples[r];
        // The ground is held level for one metre beyond the asphalt on each side. That metre is
        // taken off again below, where distance from the asphalt edge is wanted.
        const float halfWidth = 0.5f * roads.roads[r].width + 1.0f;
        const float reach = halfWidth + shoulder;
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const glm::vec3 a = line[k].centre, b = line[k + 1].centre;
            // Both ends must be on the bridge; the segment leading up to it counts as ground and
            // is shaped like any other road.
            const bool bridge = line[k].bridge && line[k + 1].bridge;
            const glm::vec2 a2(a.x, a.z), ab(b.x - a.x, b.z - a.z);
            // Two samples at the same spot would otherwise divide by zero; with this floor t
            // becomes 0 and distances are taken from `a`.
            const float length2 = std::max(glm::dot(ab, ab), 1e-8f);
            cornersNear(glm::min(a2, a2 + ab) - reach, glm::max(a2, a2 + ab) + reach, [&](int i, int j, Pull& pull) {
                const glm::vec3 c = grid.Corner(i, j);
                // The nearest point of the segment to this corner, as a fraction from a to b; the
                // clamp keeps it between the ends.
                const float t = std::clamp(glm::dot(glm::vec2(c.x, c.z) - a2, ab) / length2, 0.0f, 1.0f);
                const float d = glm::length(a2 + ab * t - glm::vec2(c.x, c.z));
                const float surface = glm::mix(a.y, b.y, t);
                float& beyond = roadside[size_t(j) * size_t(columns) + size_t(i)];
                // Negative on the asphalt itself. For a road 6 wide halfWidth is 4, so a corner 5
                // from the centre line is 2 beyond the edge. Bridges are left out, as they wear no
                // grass below them.
                if (!bridge) beyond = std::min(beyond, d - (halfWidth - 1.0f));
                if (bridge) {
                    // Bridges only cap the ground: a deck at 10 limits it to 6, and the lowest cap
                    // wins where several cross.
                    if (d <= halfWidth + 2.0f) pull.bridgeCeiling = std::min(pull.bridgeCeiling, surface - kBridgeClearance);
                    return;
                }
                const float w = 1.0f - Smooth((d - halfWidth) / shoulder);
                // A road wins over a flat area; where two roads pull the same corner fully, the
                // lower one, so that neither is buried.
                const bool wins = w > pull.weight ||
                                  (w >= 1.0f && pull.weight >= 1.0f &&
                                   (!pull.road || surface - kUnderRoad < pull.height));
                // With two roads at 5.0 and 4.5 both pulling fully, the corner ends at 4.38
                // whichever comes first. On the shoulders the greater weight decides.
                if (wins) pull = {w, surface - kUnderRoad, pull.bridgeCeiling, true};
            });
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Pull& pull = pulls[size_t(j) * size_t(columns) + size_t(i)];
            float& h = grid.At(i, j);
            // A corner at 10 pulled halfway towards 4 ends at 7.
            h = glm::mix(h, pull.height, pull.weight);
            // Where the road runs on the ground up to a bridge, the ground holds it up.
            if (!(pull.road && pull.weight >= 1.0f)) h = std::min(h, pull.bridgeCeiling);
        }
    return roadside;
}

// The piece spans corners i0 to i1 and j0 to j1, both ends included, so i1 and j1 must themselves
// be corners of the grid. An empty `roadside` means no wear.
MeshData GroundMesh(const HeightGrid& grid, const std::vector<float>& roadside, int i0, int j0,
                    int i1, int j1, GroundPalette palette, int step) {
    // A step of zero would keep the loops below from ever advancing.
    step = std::max(step, 1);
    MeshBuilder b;
    // At least 1, so a level map doesn't divide by zero. Taken from the whole grid, which lets
    // neighbouring pieces shade the same height alike.
    const float span = std::max(grid.MaxHeight() - grid.MinHeight(), 1.0f);
    const float low = grid.MinHeight();
    // How worn the grass is at a corner: fully beside the asphalt, not at all a few metres off.
    auto worn = [&](int i, int j) {
        if (roadside.empty() || palette == GroundPalette::Sand) return 0.0f;
        // Worn fully up to 2 from the asphalt, half at 3 and not at all from 4 on.
        return 1.0f - Smooth((roadside[size_t(j) * size_t(grid.Columns()) + size_t(i)] - kVerge) / kVerge);
    };
    const glm::vec3 verge = palette == GroundPalette::Snow ? glm::vec3(0.72f, 0.7f, 0.68f)
                                                           : glm::vec3(0.56f, 0.5f, 0.34f);
    struct Corner {
        glm::vec3 position;
        float worn;
    };
    auto paint = [&](const Corner& p, const Corner& q, const Corner& r, int i, int j) {
        const glm::vec3 normal = glm::normalize(glm::cross(q.position - p.position, r.position - p.position));
        // 0 on level ground and 1 on a vertical wall; a slope of 45 degrees gives about 0.29, just
        // under the limits for bare dirt.
        const float steep = 1.0f - std::abs(normal.y);
        const float height = ((p.position.y + q.position.y + r.position.y) / 3.0f - low) / span;
        const float jitter = 0.97f + 0.06f * CellHash(i, j);
        glm::vec3 colour;
        SurfaceKind surface;
        switch (palette) {
            case GroundPalette::Snow:
                colour = steep > 0.35f ? glm::vec3(0.55f, 0.53f, 0.52f) : glm::vec3(0.9f, 0.93f, 0.97f);
                surface = steep > 0.35f ? SurfaceKind::Dirt : SurfaceKind::Snow;
                break;
            case GroundPalette::Sand:
                colour = steep > 0.3f ? glm::vec3(0.7f, 0.55f, 0.38f) : glm::vec3(0.88f, 0.77f, 0.52f);
                surface = steep > 0.3f ? SurfaceKind::Dirt : SurfaceKind::Sand;
                break;
            case GroundPalette::Meadow:
            default:
                // Tested before the dirt case, so high ground with a steepness between 0.3 and 0.4
                // still gets snow.
                if (height > 0.85f && steep < 0.4f) {
                    colour = {0.92f, 0.93f, 0.95f};
                    surface = SurfaceKind::Snow;
                } else if (steep > 0.3f) {
                    colour = {0.5f, 0.42f, 0.32f};
                    surface = SurfaceKind::Dirt;
                } else {
                    colour = glm::mix(glm::vec3(0.38f, 0.62f, 0.25f), glm::vec3(0.27f, 0.5f, 0.2f), height);
                    surface = SurfaceKind::Grass;
                }
                break;
        }
        colour *= jitter;
        // Colour fades from vertex to vertex, but a triangle has one surface, so it turns to dirt
        // only when its average wear passes 0.75.
        if ((p.worn + q.worn + r.worn) / 3.0f > 0.75f) surface = SurfaceKind::Dirt;
        b.Surface(surface).Triangle(p.position, q.position, r.position, glm::mix(colour, verge * jitter, p.worn),
                                    glm::mix(colour, verge * jitter, q.worn), glm::mix(colour, verge * jitter, r.worn));
    };
    auto corner = [&](int i, int j) { return Corner{grid.Corner(i, j), worn(i, j)}; };
    for (int j = j0; j < j1; j += step)
        for (int i = i0; i < i1; i += step) {
            // The last cell is cut short when the step doesn't divide the piece: 0 to 10 by 4
            // gives 0-4, 4-8 and 8-10.
            const int in = std::min(i + step, i1), jn = std::min(j + step, j1);
            // Split along the (i + 1, j) to (i, j + 1) diagonal, as the physics does.
            const Corner a = corner(i, j), c = corner(in, j), d = corner(i, jn), e = corner(in, jn);
            // This corner order makes both normals point up. Both triangles take the same cell
            // hash, so a cell has one shade of jitter.
            paint(a, d, c, i, j);
            paint(c, d, e, i, j);
        }
    MeshData mesh = std::move(b).Build();
    if (step == 1) return mesh;
    // A coarse piece's edge skips the corners between its own, which its finer neighbour keeps:
    // a skirt hanging from the edge, coloured as the ground above it, fills the slits between
    // the two.
    const float depth = float(step) * grid.CellSize();
    // Exact comparison works because the skirt's top corners come from the same grid corners as
    // the mesh. Where triangles meeting at a corner differ in colour, the first one found decides.
    auto colourAt = [&](const glm::vec3& at) {
        for (const MeshVertex& v : mesh.vertices)
            if (v.position == at) return std::pair(v.color, v.surface);
        return std::pair(glm::vec3(0.5f), SurfaceKind::Dirt);
    };
    MeshBuilder skirt;
    // Swaps two corners, along with their colours, when the triangle would face into the piece.
    // `hang` can thus list its corners in the same order for all four edges.
    auto facing = [&](const glm::vec3& a, glm::vec3 b, glm::vec3 c, const glm::vec3& colourA,
                      glm::vec3 colourB, glm::vec3 colourC, const glm::vec3& outward) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
            std::swap(b, c);
            std::swap(colourB, colourC);
        }
        skirt.Triangle(a, b, c, colourA, colourB, colourC);
    };
    // Hangs one wall of two triangles below an edge segment. The lower corners repeat the colours
    // above them, and the surface is that of the first corner.
    auto hang = [&](int ia, int ja, int ib, int jb, const glm::vec3& outward) {
        const glm::vec3 p = grid.Corner(ia, ja), q = grid.Corner(ib, jb);
        const glm::vec3 pBelow = p - glm::vec3(0.0f, depth, 0.0f), qBelow = q - glm::vec3(0.0f, depth, 0.0f);
        const auto [colourP, surface] = colourAt(p);
        const glm::vec3 colourQ = colourAt(q).first;
        skirt.Surface(surface);
        facing(p, q, qBelow, colourP, colourQ, colourQ, outward);
        facing(p, qBelow, pBelow, colourP, colourQ, colourP, outward);
    };
    // Steps exactly as the main loop does, so every top corner of the skirt is one the mesh
    // already has.
    for (int i = i0; i < i1; i += step) {
        const int in = std::min(i + step, i1);
        hang(i, j0, in, j0, {0, 0, -1});
        hang(i, j1, in, j1, {0, 0, 1});
    }
    for (int j = j0; j < j1; j += step) {
        const int jn = std::min(j + step, j1);
        hang(i0, j, i0, jn, {-1, 0, 0});
        hang(i1, j, i1, jn, {1, 0, 0});
    }
    const MeshData walls = std::move(skirt).Build();
    mesh.vertices.insert(mesh.vertices.end(), walls.vertices.begin(), walls.vertices.end());
    // The walls reach below the ground, so the bounds have to grow to hold them.
    mesh.boundsMin = glm::min(mesh.boundsMin, walls.boundsMin);
    mesh.boundsMax = glm::max(mesh.boundsMax, walls.boundsMax);
    return mesh;
}

}  // namespace engine
