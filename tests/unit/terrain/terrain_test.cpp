/*
 * Checks the ground, the roads and the scattered scenery, mostly by running a real game session on
 * a small scene. A scene text gets its seed filled in, is written to a temporary folder, started
 * and stepped once; the tests then compare the terrain's heights, the physics colliders and the
 * drawn triangles with numbers worked out from that text. A few tests skip the session and call
 * the height grid, ground mesh and road geometry code directly. Scenes that differ only in their
 * seed or batch size are built side by side to show what those values change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <random>
#include <utility>

#include "app/all_components.h"
#include "app/game_session.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/terrain/ground_shaping.h"
#include "engine/terrain/height_grid.h"
#include "engine/terrain/road_mesh.h"
#include "engine/terrain/road_network.h"
#include "engine/terrain/terrain.h"

namespace {

namespace fs = std::filesystem;

// Built on first use and kept until the program ends, since the sessions are handed only its
// address.
const engine::Registry& Components() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        app::RegisterAllComponents(r);
        return r;
    }();
    return registry;
}

// A cross of two roads, a road that ends on one of them, a raised road whose bridge passes over
// the cross road and a dug-out valley, and hills around a sunken flat area, all from one small
// scene file.
constexpr const char* kGround = R"({ "scene": "Ground", "objects": [
  { "name": "Roads", "id": "roads", "position": [0, 0, 0], "components": [ { "type": "RoadNetwork", "fields": {
    "chunkLength": 40, "roads": [
      { "points": [[0, 0, -80], [0, 0, 80]] },
      { "points": [[-80, 0, 0], [80, 0, 0]] },
      { "points": [[40, 0, -2], [40, 0, -60]], "kerbs": false },
      { "points": [[-60, 4, -20], [-60, 4, 0], [-60, 4, 40], [-60, 4, 60]], "bridges": [[0.5, 2]] } ] } } ] },
  { "name": "Ground", "components": [ { "type": "Terrain", "fields": {
    "size": [240, 240], "cellSize": 4, "seed": SEED, "hillHeight": 24, "hillSize": 60, "shoulder": 8,
    "flatAreas": [[40, 50, 12, -3], [-60, 20, 14, -9]], "roads": [ { "ref": "roads" } ] } } ] },
  { "name": "Ball", "position": [40, 10, 50],
    "components": [ { "type": "SphereCollider", "fields": { "radius": 0.5 } }, { "type": "Rigidbody", "fields": { "mass": 10 } } ] },
  { "name": "DeckBall", "position": [-60, 10, 20],
    "components": [ { "type": "SphereCollider", "fields": { "radius": 0.5 } }, { "type": "Rigidbody", "fields": { "mass": 10 } } ] } ] })";

// Each search starts again from the beginning of the text, so `by` must not contain `word`, or the
// loop would never end.
std::string Replaced(std::string text, const std::string& word, const std::string& by) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word)) text.replace(at, word.size(), by);
    return text;
}

// The scene texts hold SEED and BATCH as bare words, so they become valid JSON only once numbers
// stand in their place. The match is case-sensitive and leaves the "seed" keys alone. A scene
// without BATCH passes through the outer call unchanged.
std::string WithSeed(const std::string& scene, int seed, int batch = 0) {
    return Replaced(Replaced(scene, "SEED", std::to_string(seed)), "BATCH", std::to_string(batch));
}

// A running session together with the temporary asset folder it was started from. The object owns
// both, and several can live side by side in one test because each makes its own folder. The
// helpers look objects up by name without a null check, so the scene must contain the names a test
// asks for.
class GroundScene {
public:
    explicit GroundScene(int seed = 7) : GroundScene(WithSeed(kGround, seed)) {}
    explicit GroundScene(const std::string& scene) {
        std::random_device random;
        // The random suffix keeps scenes alive at the same time, or in parallel test runs, out of
        // each other's files.
        root_ = fs::temp_directory_path() / ("rickshaw-ground-" + std::to_string(random()));
        fs::create_directories(root_ / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the session starts and reads it.
        std::ofstream(root_ / "scenes" / "Ground.json") << scene;
        app::SessionOptions options;
        options.components = &Components();
        options.assets = root_;
        options.memoryStore = true;
        session_ = std::make_unique<app::GameSession>(options);
        const auto error = session_->Start("Ground");
        // A failed start is only recorded here; construction goes on, and the error text in the
        // message is the first thing to look at when later checks fail too.
        EXPECT_FALSE(error.has_value()) << (error ? error->ToString() : "");
        session_->Step();
    }
    ~GroundScene() {
        // The session has to go before its folder does. Members are destroyed after this body has
        // run, so without the reset the session would still be alive while its assets were being
        // deleted.
        session_.reset();
        fs::remove_all(root_);
    }

    engine::World& World() { return session_->World(); }
    engine::Terrain& Terrain() { return *World().Find("Ground")->GetComponent<engine::Terrain>(); }
    void Seconds(float s) {
        // Sixty steps count as one second, so `Seconds(3)` makes 180 steps. Rounding keeps a
        // product just under a whole number from losing a step.
        for (int i = 0; i < int(std::lround(s * 60)); ++i) session_->Step();
    }
    // Where a ray straight down meets the colliders, or NaN.
    float ColliderHeight(float x, float z) {
        // The ray runs from y = 100 down to y = -100, so it meets the topmost surface first, as
        // `DrawnHeight` keeps the highest triangle. Asking for static bodies alone keeps a ball in
        // the way from being taken for the ground.
        auto hit = session_->Physics().RaycastClosest({x, 100, z}, {0, -1, 0}, 200, {.hitTriggers = false, .staticOnly = true});
        return hit ? hit->point.y : std::nanf("");
    }
    // The highest drawn triangle over (x, z) among the pieces under `parent`, or NaN.
    float DrawnHeight(const char* parent, float x, float z) {
        // NaN marks "nothing drawn here". No number compares greater than NaN, which is why the
        // first hit needs the `isnan` test further down.
        float best = std::nanf("");
        auto* library = World().Service<engine::MeshLibrary>();
        for (engine::GameObject* piece : World().Find(parent)->Children()) {
            const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
            if (!renderer) continue;
            const engine::MeshData* mesh = library->Find(renderer->Mesh().Name());
            // The vertices are read as a plain triangle list, three to a triangle. Their positions
            // are used without the object's transform, so this suits only pieces whose vertices
            // are already in world space.
            for (size_t i = 0; mesh && i + 2 < mesh->vertices.size(); i += 3) {
                const glm::vec3 a = mesh->vertices[i].position, b = mesh->vertices[i + 1].position,
                                c = mesh->vertices[i + 2].position;
                // Twice the signed area of the triangle seen from above. It is close to zero for
                // upright faces, which have no single height over a point and would cause a
                // division by zero below.
                const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
                if (std::abs(d) < 1e-9f) continue;
                // `u` and `v` are the weights of corners `a` and `b`, and `1 - u - v` is that of
                // `c`. The point lies inside when none of the three is negative; the small
                // tolerance stops a point on a shared edge from being missed by both neighbours.
                const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
                const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
                if (u < -1e-5f || v < -1e-5f || u + v > 1.0f + 1e-5f) continue;
                const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
                if (std::isnan(best) || y > best) best = y;
            }
        }
        return best;
    }

private:
    fs::path root_;
    std::unique_ptr<app::GameSession> session_;
};

TEST(Terrain, TheSeedDecidesTheHillsAndTheSameSeedGivesTheSameGround) {
    GroundScene a(7), b(7), c(8);
    EXPECT_EQ(a.Terrain().Grid().Heights(), b.Terrain().Grid().Heights());
    EXPECT_NE(a.Terrain().Grid().Heights(), c.Terrain().Grid().Heights());
    // Hills and valleys, not a plain: away from roads and flat areas the ground rises and falls.
    float low = 1e9f, high = -1e9f;
    // This patch lies beyond the reach of the scene's roads and flat areas, so the heights read
    // here come from the seeded hills. It takes 11 by 13 samples.
    for (float x = 70; x <= 110; x += 4)
        for (float z = 60; z <= 110; z += 4) {
            low = std::min(low, a.Terrain().HeightAt(x, z));
            high = std::max(high, a.Terrain().HeightAt(x, z));
        }
    EXPECT_GT(high - low, 4.0f);
}

TEST(Terrain, GroundIsLevelWhereAskedUnderRoadsAndClearsTheBridge) {
    GroundScene scene;
    engine::Terrain& ground = scene.Terrain();
    struct Case {
        float x, z, expected;
        const char* where;
    };
    // A flat area is written as x, z, radius and height: (48, 52) is about 8.2 m from the centre
    // (40, 50), within its radius of 12. Ground under a road lies 0.12 below the road's surface,
    // which gives -0.12 for the roads at height 0 and 4 - 0.12 = 3.88 for the raised one.
    for (const Case& c : {Case{40, 50, -3.0f, "the flat area's centre"}, Case{48, 52, -3.0f, "inside the flat area"},
                          Case{0, 30, -0.12f, "under the first road"}, Case{3.5f, -70, -0.12f, "under its edge"},
                          Case{-70, 0, -0.12f, "under the cross road"}, Case{40, -40, -0.12f, "under the road ending on it"},
                          Case{-60, -18, 3.88f, "under the raised road before the bridge"}})
        EXPECT_NEAR(ground.HeightAt(c.x, c.z), c.expected, 1e-3f) << c.where;
    // The valley under the bridge keeps its depth and leaves room under the deck.
    EXPECT_LT(ground.HeightAt(-60, 20), 4.0f - 4.0f + 1e-3f);
    // The scene asks for -9 in the flat area centred on this very spot. The check above would also
    // pass for ground at 0, four metres under the deck, so this one shows that the road did not
    // lift the valley floor.
    EXPECT_NEAR(ground.HeightAt(-60, 20), -9.0f, 0.5f);
}

TEST(Terrain, TheGridsHeightRangeFollowsEveryChangeAfterItWasAskedFor) {
    engine::HeightGrid grid(3, 3, 1.0f);
    // The range is read before the writes on purpose: an answer remembered from this call must not
    // survive them.
    EXPECT_EQ(grid.MaxHeight(), 0.0f);
    grid.At(1, 1) = 5.0f;
    grid.At(2, 0) = -2.0f;
    EXPECT_EQ(grid.MaxHeight(), 5.0f);
    EXPECT_EQ(grid.MinHeight(), -2.0f);
    // Lowering the peak is the harder case. A range that only ever widened would still answer 5
    // here.
    grid.At(1, 1) = 1.0f;
    EXPECT_EQ(grid.MaxHeight(), 1.0f);
}

TEST(Terrain, AFarPieceUsesEveryOtherCornerAndHangsASkirtOverEachSlitBesideAFinerOne) {
    // Nine corners a side make 8 by 8 cells of 4 m. The fixed random seed gives the same rough
    // surface on every run.
    engine::HeightGrid grid(9, 9, 4.0f);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> height(-3.0f, 3.0f);
    for (int j = 0; j < grid.Rows(); ++j)
        for (int i = 0; i < grid.Columns(); ++i) grid.At(i, j) = height(random);
    const auto meadow = engine::GroundPalette::Meadow;
    const engine::MeshData fine = engine::GroundMesh(grid, {}, 0, 0, 8, 8, meadow);
    const engine::MeshData far = engine::GroundMesh(grid, {}, 0, 0, 8, 8, meadow, 2);
    // Using every other corner leaves 4 by 4 cells, a quarter of the surface triangles. The limit
    // is half because the skirts add triangles of their own.
    EXPECT_LE(far.vertices.size() * 2, fine.vertices.size());
    // Along the edge a finer neighbour keeps the corners the far piece skips. Where such a corner
    // lies below the far edge, the skirt must reach down past it.
    auto lowestSkirtUnder = [&](glm::vec3 at) {
        // Skirts are recognised by their level normals. The distance, just over one 4 m cell,
        // reaches the two corners the far piece keeps on either side of a skipped one. If no skirt
        // is near, 1e9 is returned and the comparison below fails.
        float lowest = 1e9f;
        for (const engine::MeshVertex& v : far.vertices)
            if (std::abs(v.normal.y) < 1e-3f &&
                std::abs(v.position.x - at.x) + std::abs(v.position.z - at.z) < 4.01f)
                lowest = std::min(lowest, v.position.y);
        return lowest;
    };
    // Odd indices are the corners that a step of two leaves out; each is checked on all four
    // edges.
    for (int k = 1; k < 8; k += 2)
        for (const auto& [i, j] : {std::pair(k, 0), std::pair(k, 8), std::pair(0, k), std::pair(8, k)}) {
            const glm::vec3 corner = grid.Corner(i, j);
            EXPECT_LT(lowestSkirtUnder(corner), corner.y) << "corner " << i << ", " << j;
        }
    // The skirts face out of the piece, towards the neighbour they stand beside.
    for (const engine::MeshVertex& v : far.vertices) {
        if (std::abs(v.normal.y) >= 1e-3f) continue;
        // The piece covers the whole grid and has the origin in its middle, so a normal pointing
        // outwards makes a positive product with the vertex's own position.
        EXPECT_GT(glm::dot(v.normal, glm::vec3(v.position.x, 0, v.position.z)), 0.0f);
    }
}

TEST(Terrain, WhatIsDrawnIsWhatTheWheelsMeetAndBodiesComeToRestOnIt) {
    GroundScene scene;
    int probes = 0;
    // The uneven strides do not fall in step with the 4 m cells, so the probes land at varied
    // places inside the triangles. They make 31 by 37 = 1147 points, all at least 10 m inside the
    // edge of the 240 m ground.
    for (float x = -110; x <= 110; x += 7.3f)
        for (float z = -110; z <= 110; z += 6.1f) {
            // The order of the arguments matters. Away from the roads the second height is NaN,
            // and `std::max` then returns its first argument, the ground. Swapped, it would return
            // NaN there and the next assertion would fail.
            const float drawn = std::max(scene.DrawnHeight("Ground", x, z), scene.DrawnHeight("Roads", x, z));
            const float collided = scene.ColliderHeight(x, z);
            ASSERT_FALSE(std::isnan(drawn) || std::isnan(collided)) << x << ", " << z;
            ASSERT_NEAR(collided, drawn, 0.01f) << "at " << x << ", " << z;
            ++probes;
        }
    EXPECT_GT(probes, 900);
    // The balls start at y = 10, and the longer drop, to -2.5, is 12.5 m. That takes about 1.6
    // seconds under ordinary gravity, which leaves time to settle. A resting ball's centre is its
    // radius, 0.5, above the surface.
    scene.Seconds(3);
    const glm::vec3 ball = scene.World().Find("Ball")->Position();
    EXPECT_NEAR(ball.y, -3.0f + 0.5f, 0.03f) << "a ball in the sunken flat area";
    const glm::vec3 deck = scene.World().Find("DeckBall")->Position();
    EXPECT_NEAR(deck.y, 4.0f + 0.5f, 0.03f) << "a ball on the bridge deck, high over the valley";
}

TEST(RoadNetwork, FindsTheJunctionsAndLaysKerbsMarkingsAndPiecesAlongTheRoads) {
    GroundScene scene;
    auto& network = *scene.World().Find("Roads")->GetComponent<engine::RoadNetwork>();
    const engine::RoadLayout& layout = network.Layout();
    ASSERT_EQ(layout.junctions.size(), 2u) << "the bridge passes over the cross road, it does not meet it";
    std::vector<glm::vec3> centres;
    for (const engine::Junction& j : layout.junctions) centres.push_back(j.centre);
    // The order of the junctions is checked as well as their places. The third road starts at z =
    // -2, already on the cross road's surface, yet the junction must be centred on the cross
    // road's middle line at z = 0.
    EXPECT_NEAR(glm::length(centres[0] - glm::vec3(0, 0, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(glm::length(centres[1] - glm::vec3(40, 0, 0)), 0.0f, 0.1f);
    // Kerbs stand along a road away from junctions; there are none where roads meet, nor on a
    // road without them, nor on a bridge, which has its rails instead.
    struct Case {
        float x, z, expected;
        const char* where;
    };
    EXPECT_LT(scene.ColliderHeight(44.2f, -40), 0.0f) << "beside the road without kerbs: the ground";
    // The roads here are 8 m wide, so x = 4.2 is just past the first road's edge, on its kerb. The
    // bridge runs along x = -60: 4.1 m out is still level with the deck, 4.25 m out is the rail.
    // At x = -65 the ray from above passes beside the bridge and reaches the cross road.
    for (const Case& c : {Case{4.2f, 30, 0.1f, "the first road's kerb"}, Case{4.2f, 2, 0.0f, "inside the crossing"},
                          Case{-55.9f, 20, 4.0f, "the bridge's edge, level with its deck"},
                          Case{-55.75f, 20, 5.01f, "the bridge's rail"},
                          Case{-65, 0, 0.0f, "the cross road under the bridge"}})
        EXPECT_NEAR(scene.ColliderHeight(c.x, c.z), c.expected, 0.01f) << c.where;
    // 160 m of road in 40 m pieces, and so on for the others: many small pieces to cull.
    EXPECT_GE(scene.World().Find("Roads")->Children().size(), 10u);
}

// Renderers take the road's pieces to upload them, each renderer its own copy: a piece taken
// again before the others (a second renderer beside the first) is whole as well.
TEST(RoadNetwork, EachPieceIsWholeEveryTimeARendererTakesItInAnyOrder) {
    GroundScene scene;
    auto* library = scene.World().Service<engine::MeshLibrary>();
    std::vector<std::string> pieces;
    for (engine::GameObject* piece : scene.World().Find("Roads")->Children())
        if (const auto* renderer = piece->GetComponent<engine::MeshRenderer>()) pieces.push_back(renderer->Mesh().Name());
    // With at least three pieces, the indices 0, 1 and the last one used below are all different.
    ASSERT_GE(pieces.size(), 3u);
    std::vector<size_t> sizes;
    for (const std::string& piece : pieces) sizes.push_back(library->Borrow(piece)->vertices.size());
    for (size_t size : sizes) EXPECT_GT(size, 0u);
    // The loop above has already taken each piece once. This order takes one piece twice in a row,
    // goes back to an earlier one, jumps to the last and returns, so a piece emptied or altered by
    // being taken would show up as a changed size.
    for (size_t i : {size_t(1), size_t(1), size_t(0), pieces.size() - 1, size_t(1)})
        EXPECT_EQ(library->Borrow(pieces[i])->vertices.size(), sizes[i]) << "piece " << i;
}

TEST(RoadNetwork, RoadCornersCarryTheirLanesAndFadeTheirWearIntoJunctions) {
    // A marked road crossed by an unmarked one at the origin.
    engine::RoadPath marked, plain;
    marked.points = {{0, 0, -60}, {0, 0, 60}};
    plain.points = {{-60, 0, 0}, {60, 0, 0}};
    plain.width = 6;
    plain.markings = false;
    // `marked` keeps the default width, which the checks below take to be 8 m, and `plain` is 6 m
    // wide. That is why their half widths appear as 4.01 and 3.01.
    const engine::RoadLayout layout = engine::LayOutRoads({marked, plain});
    ASSERT_EQ(layout.junctions.size(), 1u);
    const float radius = layout.junctions[0].radius;
    const engine::RoadGeometry geometry = engine::BuildRoadGeometry(layout);
    int seen = 0;
    for (const engine::MeshData& chunk : geometry.chunks)
        for (const engine::MeshVertex& v : chunk.vertices) {
            // Only asphalt corners at road level count; other surfaces and anything raised above
            // it are passed over.
            if (v.surface != engine::SurfaceKind::Asphalt || v.position.y > 0.003f) continue;
            ++seen;
            // Where the two overlap, a corner could be either's.
            const bool alongZ = std::abs(v.position.x) < 4.01f && std::abs(v.position.z) > 3.5f;
            const bool alongX = std::abs(v.position.z) < 3.01f && std::abs(v.position.x) > 4.5f;
            if (!alongZ && !alongX) continue;
            // Two lanes from edge to edge on the marked road; one lane, its crown down the
            // middle, on the other.
            const float across = alongZ ? v.position.x : -v.position.z;
            // On the marked road x = -4, 0 and 4 give 0, 1 and 2, so whole numbers fall on the
            // lane edges. On the plain road the edges at 3 m either side give -0.5 and 0.5, with 0
            // on the crown. The sign of z is flipped above because that road runs along x, and its
            // sideways direction is then -z.
            const float expected = alongZ ? (across + 4.0f) / 4.0f : across / 6.0f;
            EXPECT_NEAR(v.lane.x, expected, 1e-3f) << v.position.x << "," << v.position.z;
            const float out = std::abs(alongZ ? v.position.z : v.position.x);
            // `lane.y` must be exactly 0 well inside the junction and exactly 1 well outside it.
            // The stretch between the two limits is where it fades, and no value is asked for
            // there.
            if (out < radius - 2.5f) {
                EXPECT_EQ(v.lane.y, 0.0f) << "inside the junction, at " << out;
            } else if (out > radius + 12.0f) {
                EXPECT_EQ(v.lane.y, 1.0f) << "away from it, at " << out;
            }
        }
    // Guards against the loop passing because its filters let nothing through.
    EXPECT_GT(seen, 100);
}

// A village street and a crossing lane on hills, lined by a roadside scatter of houses and
// trees, and a wood of two kinds of tree filling a square the street runs through.
constexpr const char* kScenery = R"({ "scene": "Ground", "objects": [
  { "name": "Roads", "id": "roads", "components": [ { "type": "RoadNetwork", "fields": { "roads": [
      { "points": [[0, 0, -90], [0, 0, 90]], "width": 6 },
      { "points": [[-90, 0, 30], [90, 0, 30]], "width": 6 } ] } } ] },
  { "name": "Ground", "id": "ground", "components": [ { "type": "Terrain", "fields": {
    "size": [240, 240], "seed": 3, "hillHeight": 20, "hillSize": 50, "roads": [ { "ref": "roads" } ] } } ] },
  { "name": "Street", "components": [ { "type": "RoadsideScatter", "fields": {
    "network": { "ref": "roads" }, "roads": [0], "terrain": { "ref": "ground" }, "seed": SEED, "spacing": 12, "offset": 5,
    "items": [ { "mesh": "box", "weight": 3, "collider": [4, 3, 4] }, { "mesh": "sphere", "scale": [1, 2] } ] } } ] },
  { "name": "Wood", "position": [40, 0, -40], "components": [ { "type": "AreaScatter", "fields": {
    "network": { "ref": "roads" }, "terrain": { "ref": "ground" }, "seed": SEED, "spacing": 6, "keepClear": 2, "batch": BATCH,
    "areas": [ [-20, 0, 60, 40] ], "items": [ { "mesh": "cylinder" }, { "mesh": "sphere", "collider": [1, 1, 1] } ] } } ] },
  { "name": "Mistyped", "components": [ { "type": "AreaScatter", "fields": {
    "spacing": 0.5, "areas": [ [0, 0, 1000, 1000] ], "items": [ { "mesh": "box" } ] } } ] } ] })";

// What can be seen of one scattered object. The defaulted comparison is exact, floats included, so
// two layouts are equal only if they agree in each value and in order.
struct Placed {
    std::string mesh;
    glm::vec3 position;
    glm::vec3 forward;
    float scale;
    bool collides;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> PlacedUnder(engine::World& world, const char* parent) {
    std::vector<Placed> placed;
    for (engine::GameObject* object : world.Find(parent)->Children())
        placed.push_back({std::string(object->Name(), 0, object->Name().find_first_of("0123456789")), object->Position(),
                          object->Forward(), object->LocalScale().x,
                          object->GetComponent<engine::BoxCollider>() != nullptr});
    return placed;
}

TEST(SceneryScatter, TheSeedLaysOutTheSameSceneryOnTheGroundAndOffTheRoads) {
    GroundScene a(WithSeed(kScenery, 5)), b(WithSeed(kScenery, 5)), c(WithSeed(kScenery, 6));
    for (const char* scatter : {"Street", "Wood"}) {
        const std::vector<Placed> placed = PlacedUnder(a.World(), scatter);
        ASSERT_GT(placed.size(), 10u) << scatter;
        EXPECT_EQ(placed, PlacedUnder(b.World(), scatter)) << scatter << ": the same seed, the same scenery";
        EXPECT_NE(placed, PlacedUnder(c.World(), scatter)) << scatter << ": another seed, other scenery";
        for (const Placed& p : placed) {
            EXPECT_NEAR(p.position.y, a.Terrain().HeightAt(p.position.x, p.position.z), 1e-3f) << scatter;
            // The street runs along x = 0 and is 6 m wide, so 3 is its edge and 1 the margin. The
            // lane below is as wide and runs along z = 30.
            EXPECT_GT(std::abs(p.position.x), 3.0f + 1.0f) << scatter << ": clear of the street";
            EXPECT_GT(std::abs(p.position.z - 30.0f), 3.0f + 1.0f) << scatter << ": clear of the crossing lane";
        }
    }
    // Both sides of the street, facing it, the weights and sizes as written.
    int left = 0, right = 0, boxes = 0;
    for (const Placed& p : PlacedUnder(a.World(), "Street")) {
        (p.position.x < 0 ? left : right)++;
        // An offset of 5 from the street's edge puts the objects around 8 m from its middle, and
        // they may stray by up to 1 m, so from 7 to 9.
        EXPECT_NEAR(std::abs(p.position.x), 3.0f + 5.0f, 1.0f + 1e-3f);
        // An object at x = 8 must look towards negative x and one at x = -8 towards positive x, so
        // the product is negative on both sides.
        EXPECT_LT(p.forward.x * p.position.x, 0.0f) << "turned towards the street";
        EXPECT_EQ(p.collides, p.mesh == "box");
        if (p.mesh == "box") ++boxes;
        else EXPECT_TRUE(p.scale >= 1.0f && p.scale <= 2.0f);
    }
    EXPECT_GT(left, 4);
    EXPECT_GT(right, 4);
    // The weight of 3 makes about 22 of 30 objects boxes. Asking only for more than half leaves
    // room for the luck of the seed.
    EXPECT_GT(boxes, (left + right) / 2) << "three in four are boxes";
    // The wood keeps inside its square.
    for (const Placed& p : PlacedUnder(a.World(), "Wood")) {
        // The area is given as centre and size relative to the object: x = 40 - 20 with 60 across
        // spans -10 to 50, and z = -40 + 0 with 40 across spans -60 to -20.
        EXPECT_TRUE(p.position.x >= -10.0f && p.position.x <= 50.0f && p.position.z >= -60.0f && p.position.z <= -20.0f)
            << p.position.x << ", " << p.position.z;
    }
}

// The vertices the renderers under `parent` draw, in world space.
std::vector<glm::vec3> DrawnCorners(engine::World& world, const char* parent) {
    std::vector<glm::vec3> corners;
    auto* library = world.Service<engine::MeshLibrary>();
    for (engine::GameObject* object : world.Find(parent)->Children())
        if (const auto* renderer = object->GetComponent<engine::MeshRenderer>())
            for (const engine::MeshVertex& v : library->Find(renderer->Mesh().Name())->vertices)
                corners.push_back(object->TransformPoint(v.position));
    return corners;
}

TEST(SceneryScatter, ABatchedWoodDrawsEveryTreeInAFewPiecesAndKeepsEachCollider) {
    GroundScene single(WithSeed(kScenery, 5)), batched(WithSeed(kScenery, 5, 30));
    std::vector<glm::vec3> one = DrawnCorners(single.World(), "Wood"), merged = DrawnCorners(batched.World(), "Wood");
    ASSERT_EQ(merged.size(), one.size()) << "the same trees, corner for corner";
    // Where they stand, how they turn and how big they are all show in the corners' middle and
    // their bounds.
    auto middle = [](const std::vector<glm::vec3>& corners) {
        // Summed in double precision because the two lists hold the corners in different orders,
        // and float rounding over so many of them could differ by more than the tolerance.
        glm::dvec3 sum(0.0);
        for (const glm::vec3& c : corners) sum += glm::dvec3(c);
        return glm::vec3(sum / double(corners.size()));
    };
    auto bounds = [](const std::vector<glm::vec3>& corners) {
        glm::vec3 low(1e9f), high(-1e9f);
        for (const glm::vec3& c : corners) low = glm::min(low, c), high = glm::max(high, c);
        return std::pair(low, high);
    };
    EXPECT_NEAR(glm::length(middle(one) - middle(merged)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(bounds(one).first - bounds(merged).first), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(bounds(one).second - bounds(merged).second), 0.0f, 1e-3f);

    size_t pieces = 0, colliders = 0, singleColliders = 0;
    for (engine::GameObject* object : batched.World().Find("Wood")->Children()) {
        if (object->GetComponent<engine::MeshRenderer>()) ++pieces;
        if (object->GetComponent<engine::BoxCollider>()) {
            ++colliders;
            EXPECT_EQ(object->GetComponent<engine::MeshRenderer>(), nullptr) << "drawn by its piece";
        }
    }
    for (engine::GameObject* object : single.World().Find("Wood")->Children())
        if (object->GetComponent<engine::BoxCollider>()) ++singleColliders;
    // 60 m takes two squares of 30 and 40 m takes two as well, rounded up; with two kinds of tree
    // that makes at most eight pieces.
    EXPECT_LE(pieces, 2u * 2u * 2u) << "a 60 by 40 area in 30 m squares, a piece per square and material";
    // Each piece is laid out in clusters that the renderer culls and simplifies one by one:
    // together they hold every vertex once, near and far, each inside its own bounds.
    auto* library = batched.World().Service<engine::MeshLibrary>();
    for (engine::GameObject* object : batched.World().Find("Wood")->Children()) {
        const auto* renderer = object->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        const engine::MeshData& mesh = *library->Find(renderer->Mesh().Name());
        // An empty far list means that the near vertices serve at a distance too.
        const std::vector<engine::MeshVertex>& far = mesh.farVertices.empty() ? mesh.vertices : mesh.farVertices;
        ASSERT_FALSE(mesh.clusters.empty());
        size_t nearCount = 0, farCount = 0;
        for (const engine::MeshCluster& cluster : mesh.clusters) {
            // Each cluster must begin where the one before it ended. Together with the totals
            // compared after the loop, this rules out gaps and overlaps.
            EXPECT_EQ(cluster.first, nearCount);
            EXPECT_EQ(cluster.farFirst, farCount);
            nearCount += cluster.count;
            farCount += cluster.farCount;
            // These two stop the test before the iterators below could run past the end of the
            // vertices.
            ASSERT_LE(nearCount, mesh.vertices.size());
            ASSERT_LE(farCount, far.size());
            auto inside = [&](const engine::MeshVertex& v) {
                return glm::all(glm::greaterThanEqual(v.position, cluster.boundsMin)) &&
                       glm::all(glm::lessThanEqual(v.position, cluster.boundsMax));
            };
            EXPECT_TRUE(std::all_of(mesh.vertices.begin() + cluster.first,
                                    mesh.vertices.begin() + cluster.first + cluster.count, inside));
            EXPECT_TRUE(std::all_of(far.begin() + cluster.farFirst,
                                    far.begin() + cluster.farFirst + cluster.farCount, inside));
            // Only the footprint is limited, as hills may stretch a cluster upwards. Its diagonal
            // may be 15 m: a quarter of 30 is 7.5, doubled for the trees that reach over the edge.
            EXPECT_LE(glm::length(glm::vec2(cluster.boundsMax.x - cluster.boundsMin.x,
                                            cluster.boundsMax.z - cluster.boundsMin.z)),
                      2.0f * 30.0f / 4.0f)
                << "a quarter of the piece's side, and a tree's reach beyond it";
        }
        EXPECT_EQ(nearCount, mesh.vertices.size());
        EXPECT_EQ(farCount, far.size());
    }
    // Without this, the comparison below would also pass if neither wood had a collider.
    EXPECT_GT(colliders, 0u);
    EXPECT_EQ(colliders, singleColliders);
}

TEST(SceneryScatter, AnAreaTooLargeForItsSpacingIsLeftEmptyAndSaysSo) {
    GroundScene scene(WithSeed(kScenery, 5));
    EXPECT_TRUE(scene.World().Find("Mistyped")->Children().empty());
    // 1000 m at a spacing of 0.5 is 2000 spots a side, so 2000 * 2000 = 4000000. The message has
    // to name the object, so that the mistake can be found in the scene file.
    EXPECT_TRUE(scene.World().Log().Contains("AreaScatter Mistyped: an area of 4000000 spots is left empty"));
}

}  // namespace
