/*
 * Builds the roads' drawn chunks and their collider from a finished layout. Each road is walked
 * one pair of neighbouring samples at a time: asphalt first, then bridge parts or kerbs, then
 * markings. Solid parts and paint gather in separate builders, and ChunkBuilder::Finish joins them
 * into one chunk while passing only the solid part to the collider. The junction pads follow at
 * the end in a chunk of their own.
 */
#include "engine/terrain/road_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {

constexpr glm::vec3 kAsphalt{0.24f, 0.24f, 0.26f};
constexpr glm::vec3 kKerb{0.74f, 0.73f, 0.7f};
constexpr glm::vec3 kKerbDark{0.6f, 0.59f, 0.57f};
constexpr glm::vec3 kEdgeLine{0.92f, 0.92f, 0.9f};
constexpr glm::vec3 kCentreLine{0.96f, 0.8f, 0.18f};
constexpr glm::vec3 kConcrete{0.66f, 0.64f, 0.6f};
constexpr glm::vec3 kRail{0.85f, 0.85f, 0.82f};

constexpr float kKerbWidth = 0.35f;
constexpr float kKerbHeight = 0.1f;
// Must stay above the 0.004 m lift of the junction pads as well as the asphalt, since faces in the
// same plane flicker.
constexpr float kPaintLift = 0.012f;
constexpr float kDeckDepth = 0.7f;
constexpr float kPillarSpacing = 16.0f;
// A fixed length, with no look at the ground, so pillars end 30 m below the deck's underside.
constexpr float kPillarDepth = 30.0f;
// Length of a dash and also of the gap after it, so the pattern repeats every 6 m.
constexpr float kDash = 3.0f;

// A box from `a` to `b` (centres of its end faces), `width` across and `height` up.
glm::mat4 Beam(const glm::vec3& a, const glm::vec3& b, float width, float height) {
    const glm::vec3 forward = b - a;
    const float length = glm::length(forward);
    const glm::vec3 f = length > 1e-6f ? forward / length : glm::vec3(0, 0, 1);
    // Pillars and rail posts point straight down or up, where a cross product with the Y axis
    // would be zero and could not be normalized.
    const glm::vec3 helper = std::abs(f.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 r = glm::normalize(glm::cross(helper, f));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat4 m(1.0f);
    // The columns scale and turn a unit cube centred on the origin: z = -0.5 lands on `a` and z =
    // 0.5 on `b`. The axes stay right-handed, so faces are not turned inside out.
    m[0] = glm::vec4(r * width, 0.0f);
    m[1] = glm::vec4(u * height, 0.0f);
    m[2] = glm::vec4(f * length, 0.0f);
    m[3] = glm::vec4((a + b) * 0.5f, 1.0f);
    return m;
}

class ChunkBuilder {
public:
    MeshBuilder solid;  // what the wheels meet: also the collider
    MeshBuilder paint;  // lane markings, a hair above the asphalt

    // Closes the current chunk and starts a fresh one, adding no chunk when nothing was built. The
    // new builders have lost the old paint and surface, so callers set these again before adding
    // faces.
    void Finish(RoadGeometry& out) {
        MeshData body = std::move(solid).Build();
        for (const MeshVertex& v : body.vertices) out.collider.push_back(v.position);
        MeshData markings = std::move(paint).Build();
        if (body.vertices.empty() && markings.vertices.empty()) return;
        MeshBuilder whole;
        whole.Append(body, glm::mat4(1.0f));
        whole.Append(markings, glm::mat4(1.0f));
        out.chunks.push_back(std::move(whole).Build());
        solid = MeshBuilder();
        paint = MeshBuilder();
    }
};

// A strip between two cross-sections, `from` to `to` metres right of the centre, `lift` up.
void Strip(MeshBuilder& b, const RoadSample& s0, const RoadSample& s1, float from, float to, float lift) {
    // `from` must be the smaller value: the corners then run so that the face looks up.
    const glm::vec3 up(0, lift, 0);
    b.Quad(s0.centre + s0.right * from + up, s1.centre + s1.right * from + up,
           s1.centre + s1.right * to + up, s0.centre + s0.right * to + up);
}

// A strip standing on its edge along the road, at `across` metres right, from `low` to `high`.
void Wall(MeshBuilder& b, const RoadSample& s0, const RoadSample& s1, float across, float low,
          float high, bool facingRight) {
    const glm::vec3 a = s0.centre + s0.right * across, c = s1.centre + s1.right * across;
    const glm::vec3 lo(0, low, 0), hi(0, high, 0);
    if (facingRight)
        b.Quad(a + lo, a + hi, c + hi, c + lo);
    else
        b.Quad(a + lo, c + lo, c + hi, a + hi);
}

void Kerbs(ChunkBuilder& chunk, const RoadSample& s0, const RoadSample& s1, float half, int index) {
    // `index` counts segments from the road's start, so the light and dark kerbs keep alternating
    // across chunk borders.
    chunk.solid.Paint(index % 2 ? kKerb : kKerbDark).Surface(SurfaceKind::Plaster);
    for (float side : {-1.0f, 1.0f}) {
        const float inner = side * half, outer = side * (half + kKerbWidth);
        if (side > 0) {
            Strip(chunk.solid, s0, s1, inner, outer, kKerbHeight);
            Wall(chunk.solid, s0, s1, inner, 0.0f, kKerbHeight, false);
            // The outer face goes 0.3 m below the road surface, to reach ground that lies a little
            // lower than the road.
            Wall(chunk.solid, s0, s1, outer, -0.3f, kKerbHeight, true);
        } else {
            // On the left the outer edge has the smaller offset, so the two swap places to keep
            // the top facing up, and the walls face the opposite ways.
            Strip(chunk.solid, s0, s1, outer, inner, kKerbHeight);
            Wall(chunk.solid, s0, s1, inner, 0.0f, kKerbHeight, true);
            Wall(chunk.solid, s0, s1, outer, -0.3f, kKerbHeight, false);
        }
    }
}

void Markings(ChunkBuilder& chunk, const RoadSample& s0, const RoadSample& s1, float half) {
    chunk.paint.Paint(kEdgeLine).Surface(SurfaceKind::Paint);
    // For an 8 m road the two edge lines lie from 3.6 to 3.75 m on either side of the centre.
    Strip(chunk.paint, s0, s1, -half + 0.25f, -half + 0.4f, kPaintLift);
    Strip(chunk.paint, s0, s1, half - 0.4f, half - 0.25f, kPaintLift);
    // Dashes by distance along the road, so they keep their rhythm through curves.
    const float middle = 0.5f * (s0.distance + s1.distance);
    // A segment is painted whole or not at all, by its middle: 7 m leaves 1 and is painted, 10 m
    // leaves 4 and is not.
    if (std::fmod(middle, 2.0f * kDash) < kDash) {
        chunk.paint.Paint(kCentreLine);
        Strip(chunk.paint, s0, s1, -0.08f, 0.08f, kPaintLift);
    }
}

void Bridge(ChunkBuilder& chunk, const RoadSample& s0, const RoadSample& s1, float half, float& nextPillar) {
    const float edge = half + kKerbWidth;
    chunk.solid.Paint(kConcrete).Surface(SurfaceKind::Plaster);
    // Concrete at road level fills the width the kerbs take elsewhere.
    Strip(chunk.solid, s0, s1, half, edge, 0.0f);
    Strip(chunk.solid, s0, s1, -edge, -half, 0.0f);
    // The deck's underside and its two faces.
    {
        const glm::vec3 down(0, -kDeckDepth, 0);
        // The corners run the opposite way to those of Strip, so this face looks down.
        chunk.solid.Quad(s0.centre - s0.right * edge + down, s0.centre + s0.right * edge + down,
                         s1.centre + s1.right * edge + down, s1.centre - s1.right * edge + down);
    }
    Wall(chunk.solid, s0, s1, edge, -kDeckDepth, 0.0f, true);
    Wall(chunk.solid, s0, s1, -edge, -kDeckDepth, 0.0f, false);
    chunk.solid.Paint(kRail).Surface(SurfaceKind::Paint);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 a = s0.centre + s0.right * (side * (edge - 0.1f)) + glm::vec3(0, 0.95f, 0);
        const glm::vec3 b = s1.centre + s1.right * (side * (edge - 0.1f)) + glm::vec3(0, 0.95f, 0);
        chunk.solid.Box(Beam(a, b, 0.1f, 0.12f));
        // Each segment sets posts at its start only, so neighbouring segments do not double them.
        chunk.solid.Box(Beam(a - glm::vec3(0, 0.95f, 0), a + glm::vec3(0, 0.02f, 0), 0.12f, 0.12f));
    }
    // `nextPillar` belongs to the caller and carries the spacing from one segment to the next,
    // across chunks too. Each pair stands a quarter of the road's width either side of the centre,
    // starting at the deck's underside.
    if (s1.distance >= nextPillar) {
        chunk.solid.Paint(kConcrete).Surface(SurfaceKind::Plaster);
        for (float side : {-0.5f, 0.5f}) {
            const glm::vec3 top = s1.centre + s1.right * (side * half) - glm::vec3(0, kDeckDepth, 0);
            chunk.solid.Box(Beam(top, top - glm::vec3(0, kPillarDepth, 0), 1.1f, 1.1f));
        }
        nextPillar = s1.distance + kPillarSpacing;
    }
}

// Lane counts at the left and right edge. A road with a centre line carries traffic both ways,
// a lane each; on one without, traffic keeps to the middle, so its crown, where lanes meet, lies
// down the middle too.
glm::vec2 LanesAcross(const RoadPath& road) {
    // Lanes meet at whole numbers: 0, 1 and 2 put them at both edges and the middle, while -0.5 to
    // 0.5 has only the 0 in the middle.
    return road.markings ? glm::vec2(0.0f, 2.0f) : glm::vec2(-0.5f, 0.5f);
}

// How worn each sample of a road is: plain inside a junction, where traffic turns every way,
// and fully worn a few metres out, so the tracks fade into the junction's plain disc.
std::vector<float> WearAlong(const std::vector<RoadSample>& line) {
    constexpr float kFade = 8.0f;
    std::vector<float> wear(line.size(), 1.0f);
    // Run once forwards and once backwards, so each sample keeps the lower of its wear from the
    // junction behind and the one ahead. With a junction sample at 20 m, the sample at 24 m gets
    // 0.5 and the one at 28 m gets 1.
    auto fade = [&](size_t i, float& lastJunction) {
        if (line[i].junction) lastJunction = line[i].distance;
        wear[i] = std::min(wear[i], std::abs(line[i].distance - lastJunction) / kFade);
    };
    // An imagined junction one full fade before the start leaves the first sample at 1 unless a
    // real one is near; the backward pass does the same past the end.
    float last = -kFade;
    for (size_t i = 0; i < line.size(); ++i) fade(i, last);
    last = line.empty() ? 0.0f : line.back().distance + kFade;
    for (size_t i = line.size(); i-- > 0;) fade(i, last);
    return wear;
}

void JunctionPad(MeshBuilder& b, const Junction& j) {
    constexpr int kSegments = 24;
    b.Paint(kAsphalt).Surface(SurfaceKind::Asphalt);
    // Lifted 4 mm so that the pad covers the crossing roads' asphalt and does not share its plane.
    const glm::vec3 centre = j.centre + glm::vec3(0, 0.004f, 0);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * float(i) / kSegments;
        const float a1 = 2.0f * std::numbers::pi_v<float> * float(i + 1) / kSegments;
        // The later angle comes first, which makes the triangle face up.
        b.Triangle(centre, centre + j.radius * glm::vec3(std::cos(a1), 0, std::sin(a1)),
                   centre + j.radius * glm::vec3(std::cos(a0), 0, std::sin(a0)));
    }
}

}  // namespace

RoadGeometry BuildRoadGeometry(const RoadLayout& layout, float chunkLength) {
    RoadGeometry out;
    chunkLength = std::max(chunkLength, 4.0f);
    for (size_t r = 0; r < layout.roads.size(); ++r) {
        const RoadPath& road = layout.roads[r];
        const std::vector<RoadSample>& line = layout.samples[r];
        const float half = 0.5f * std::max(road.width, 1.0f);
        const std::vector<float> wear = WearAlong(line);
        ChunkBuilder chunk;
        float chunkEnd = chunkLength, nextPillar = 0.0f;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const RoadSample& s0 = line[i];
            const RoadSample& s1 = line[i + 1];
            // Set again for every segment, because kerbs and bridge parts leave their own colour
            // and surface in the same builder.
            chunk.solid.Paint(kAsphalt).Surface(SurfaceKind::Asphalt);
            chunk.solid.RoadQuad(s0.centre - s0.right * half, s1.centre - s1.right * half,
                                 s1.centre + s1.right * half, s0.centre + s0.right * half,
                                 LanesAcross(road), 0.5f * (wear[i] + wear[i + 1]));
            // A bridge segment needs both ends on the bridge, but one end in a junction is enough
            // to leave out kerbs and markings, so these stop before the pad.
            const bool bridge = s0.bridge && s1.bridge;
            const bool junction = s0.junction || s1.junction;
            if (bridge)
                Bridge(chunk, s0, s1, half, nextPillar);
            else if (road.kerbs && !junction)
                Kerbs(chunk, s0, s1, half, int(i));
            // Off a bridge this keeps moving ahead, so the first pillars stand at least 8 m in: a
            // bridge starting at 100 m waits until 108 m.
            if (!bridge) nextPillar = s1.distance + 0.5f * kPillarSpacing;
            if (road.markings && !junction) Markings(chunk, s0, s1, half);
            // Chunks end on a sample, so they run slightly past `chunkLength`, and the next one is
            // measured from where this one really ended.
            if (s1.distance >= chunkEnd) {
                chunk.Finish(out);
                chunkEnd = s1.distance + chunkLength;
            }
        }
        // Flushes what is left after the last full chunk, and adds nothing for a road without
        // segments.
        chunk.Finish(out);
    }
    if (!layout.junctions.empty()) {
        ChunkBuilder pads;
        // Built as solid, so the pads are part of the collider too.
        for (const Junction& j : layout.junctions) JunctionPad(pads.solid, j);
        pads.Finish(out);
    }
    return out;
}

}  // namespace engine
