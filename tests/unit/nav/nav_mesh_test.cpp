/*
 * Checks path finding and path following in a scene of boxes whose best walk can be worked out by
 * hand. Two overlapping buildings force a zig-zag, so a path through a wall comes out too short
 * and a needless detour too long. The mesh tests query a baked mesh directly, with one of them
 * comparing bakes from full and from trimmed geometry. The agent tests move an object frame by
 * frame and check where it gets to and how often it plans.
 */
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../physics/physics_scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_surface.h"

namespace {

using engine::GameObject;
using engine::NavAgent;
using test::PhysicsScene;

// Two long buildings across the way from (0, 0, -20) to (0, 0, 20), each reaching one edge of the
// ground, so the only walk zig-zags through the gap at the right of one and the left of the other.
struct TwoBuildings : PhysicsScene {
    static constexpr float kRadius = 0.6f;
    GameObject& surface = world.CreateObject("Navigation");

    TwoBuildings() {
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
        Box("BuildingA", {-11, 3, -5}, {38, 6, 4});  // x from -30 to 8
        Box("BuildingB", {11, 3, 8}, {38, 6, 4});    // x from -8 to 30
        surface.AddComponent<engine::NavMeshSurface>();
    }
    const engine::NavMesh& Mesh() {
        const engine::NavMesh* mesh = engine::NavMeshSurface::Of(world);
        EXPECT_NE(mesh, nullptr);
        return *mesh;
    }
    // Around both ends, kept the agent's radius off the walls.
    static float ShortestLength() {
        // Each corner point stands off by the radius on both axes. With r at 0.6 the legs are
        // about 15.1, 5.2, 18.9, 5.2 and 12.7, or 57.1 in all, against 40 straight through the
        // walls. A path that rounds the corners more closely can be slightly shorter, hence the
        // 0.97 allowed below.
        const float r = kRadius;
        const std::vector<glm::vec3> around = {{0, 0, -20},         {8 + r, 0, -7 - r},
                                               {8 + r, 0, -3 + r},  {-8 - r, 0, 6 - r},
                                               {-8 - r, 0, 10 + r}, {0, 0, 20}};
        return engine::PathLength(around);
    }
};

// Height is ignored, so a point above a roof counts as inside too. The outer ends need no test
// because the buildings reach the ground's edge there, and a point exactly on a wall counts as
// outside.
bool InsideABuilding(const glm::vec3& p) {
    const bool inA = p.x < 8 && p.z > -7 && p.z < -3;
    const bool inB = p.x > -8 && p.z > 6 && p.z < 10;
    return inA || inB;
}

TEST(NavMesh, ShortestPathGoesAroundBothBuildingsWithinTenPercentOfTheShortest) {
    TwoBuildings s;
    std::vector<glm::vec3> path;
    ASSERT_TRUE(s.Mesh().FindPath({0, 0, -20}, {0, 0, 20}, path));
    const float length = engine::PathLength(path);
    EXPECT_GE(length, TwoBuildings::ShortestLength() * 0.97f) << "it cannot cut through a wall";
    EXPECT_LE(length, TwoBuildings::ShortestLength() * 1.10f);
    // A leg of 20 is sampled about every 1, fine enough to catch a crossing of walls that are 4
    // deep.
    for (size_t i = 1; i < path.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(InsideABuilding(glm::mix(path[i - 1], path[i], t))) << "leg " << i;
    EXPECT_NEAR(path.back().z, 20.0f, 0.3f);
    EXPECT_NEAR(path.front().y, 0.0f, 0.3f) << "on the ground, not on a roof";
}

TEST(NavMesh, RefusesGeometryWithNoGroundAndPathsOffTheMesh) {
    std::string error;
    EXPECT_EQ(engine::NavMesh::Build(engine::NavGeometry{}, {}, error), nullptr);
    EXPECT_NE(error, "");

    TwoBuildings s;
    // Starts with a corner in it, so a refused search that left old contents behind would fail.
    std::vector<glm::vec3> path{{1, 2, 3}};
    EXPECT_FALSE(s.Mesh().FindPath({0, 0, -20}, {0, 0, 200}, path)) << "far off the ground";
    EXPECT_TRUE(path.empty());
    ASSERT_TRUE(s.Mesh().FindPath({0, 0, -20}, {0, 0, -5}, path)) << "a goal inside a building ends at its wall";
    EXPECT_FALSE(InsideABuilding(path.back()));
}

// A bake limited to a box leaves out what lies wholly beyond it across, and bakes the very mesh
// it baked from everything.
TEST(NavMesh, ABakeInABoxLeavesOutWhatLiesBeyondAndBakesTheSameMesh) {
    TwoBuildings s;
    s.Box("FarShed", {200, 2, 0}, {6, 4, 6});
    s.Box("FarField", {0, -3.33f, 300}, {80, 1, 80});  // lower than anything near
    engine::NavBuildSettings settings;
    settings.boundsMin = {-25, -5, -25};
    settings.boundsMax = {25, 10, 25};
    const engine::NavGeometry all = engine::CollectStaticGeometry(s.world, &s.physics);
    const engine::NavGeometry kept =
        engine::CollectStaticGeometry(s.world, &s.physics, settings.boundsMin, settings.boundsMax);
    // A box is 12 triangles, so leaving out two boxes drops 24.
    EXPECT_EQ(kept.TriangleCount(), all.TriangleCount() - 24) << "the shed and the far field";
    EXPECT_EQ(kept.offered, all.TriangleCount());
    // The far field's underside is at -3.83, below the near ground's at -1, so equal bounds show
    // that the kept geometry still accounts for boxes it left out.
    EXPECT_EQ(kept.boundsMin, all.boundsMin);
    EXPECT_EQ(kept.boundsMax, all.boundsMax);

    std::string error;
    const auto fromAll = engine::NavMesh::Build(all, settings, error);
    const auto fromKept = engine::NavMesh::Build(kept, settings, error);
    ASSERT_TRUE(fromAll && fromKept) << error;
    EXPECT_EQ(fromKept->PolygonCount(), fromAll->PolygonCount());
    std::vector<glm::vec3> viaAll, viaKept;
    ASSERT_TRUE(fromAll->FindPath({0, 0, -20}, {0, 0, 20}, viaAll));
    ASSERT_TRUE(fromKept->FindPath({0, 0, -20}, {0, 0, 20}, viaKept));
    EXPECT_EQ(viaKept, viaAll);
}

TEST(NavAgent, FollowsItsTargetAroundTheBuildingsAndPlansAgainWhenItMoves) {
    TwoBuildings s;
    GameObject& player = s.world.CreateObject("Player");
    player.SetPosition({0, 0, 20});
    GameObject& police = s.world.CreateObject("Police");
    police.SetPosition({0, 0, -20});
    auto* agent = police.AddComponent<NavAgent>();
    agent->Follow(&player);
    s.Frames(1);
    const float planned = agent->RemainingDistance();
    // The limit of 50 lies between the 40 of a straight line and the 57 or so of the way around.
    EXPECT_GT(planned, 50.0f) << "around, not through";
    float walked = 0;
    glm::vec3 last = police.Position();
    // At the 3.5 a second that the next test measures, 57 takes about 16 seconds, within the 20
    // seconds these 1200 frames make at 60 a second.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        s.Frames(1);
        walked += glm::distance(last, police.Position());
        last = police.Position();
        EXPECT_FALSE(InsideABuilding(last)) << "frame " << frame;
    }
    EXPECT_LT(glm::distance(police.Position(), player.Position()), 0.2f);
    EXPECT_LE(walked, TwoBuildings::ShortestLength() * 1.10f);
    EXPECT_EQ(agent->PlanCount(), 1);

    player.SetPosition({0, 0, 19.5f});
    s.Frames(10);
    EXPECT_EQ(agent->PlanCount(), 1) << "within the re-plan distance the path stands";
    player.SetPosition({0, 0, -20});
    s.Frames(1);
    EXPECT_EQ(agent->PlanCount(), 2);
    EXPECT_GT(agent->RemainingDistance(), 50.0f);
}

TEST(NavAgent, WalksStraightWithATraceWhenTheSceneHasNoNavigationMesh) {
    PhysicsScene s;
    s.Ground();
    GameObject& police = s.world.CreateObject("Police");
    police.AddComponent<NavAgent>()->SetDestination({0, 0, 10});
    s.Seconds(1);
    // One second at the agent's default speed, with no surface in the world to plan on.
    EXPECT_NEAR(police.Position().z, 3.5f, 0.1f);
    EXPECT_NEAR(police.Position().x, 0.0f, 1e-4f);
    EXPECT_TRUE(s.world.Log().Contains(
        "NavAgent Police: no navigation mesh in the scene; walking straight"));
}

}  // namespace
