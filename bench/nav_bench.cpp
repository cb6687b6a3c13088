// Navigation: baking a level-sized mesh from its static colliders, what loading one baked ahead
// of time costs instead, and 20 pursuers planning again at once as the player they follow moves.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_bake_file.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace {

using engine::GameObject;

const engine::Registry& Components() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        return r;
    }();
    return registry;
}

// Ground of `side` metres with a 5 x 5 grid of houses on it.
struct Town {
    engine::World world{Components()};
    engine::PhysicsWorld physics{world};
    GameObject& player = world.CreateObject("Player");

    explicit Town(float side) {
        world.Provide(physics);
        Box("Ground", {0, -0.5f, 0}, {side, 1, side});
        for (int x = -2; x <= 2; ++x)
            for (int z = -2; z <= 2; ++z) Box("House", {x * side / 6, 3, z * side / 6}, {8, 6, 8});
        world.CreateObject("Navigation").AddComponent<engine::NavMeshSurface>();
    }
    void Box(const char* name, glm::vec3 position, glm::vec3 size) {
        GameObject& o = world.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<engine::BoxCollider>()->SetSize(size);
    }
};

void BM_BakeLevel(benchmark::State& state) {
    Town town(static_cast<float>(state.range(0)));
    const engine::NavGeometry geometry = engine::CollectStaticGeometry(town.world, &town.physics);
    std::string error;
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMesh::Build(geometry, {}, error);
        polygons = mesh ? mesh->PolygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeLevel)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// What a scene with a baked file pays instead of the bake: gathering its colliders, their stamp,
// and the mesh from the file's tile.
void BM_GatherLevel(benchmark::State& state) {
    Town town(static_cast<float>(state.range(0)));
    size_t vertices = 0;
    for (auto _ : state) {
        const engine::NavGeometry geometry = engine::CollectStaticGeometry(town.world, &town.physics);
        vertices = geometry.vertices.size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_GatherLevel)->Arg(200)->Unit(benchmark::kMicrosecond);

// A level's ground as a height field of one-metre cells: the bulk of what a stamp reads.
void BM_StampGeometry(benchmark::State& state) {
    engine::NavGeometry geometry;
    const int side = static_cast<int>(state.range(0));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            geometry.AddTriangle({x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z});
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavBakeStamp(geometry, {}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(geometry.vertices.size() * sizeof(glm::vec3) +
                                                 geometry.triangles.size() * sizeof(int)));
}
BENCHMARK(BM_StampGeometry)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_LoadBakedLevel(benchmark::State& state) {
    Town town(static_cast<float>(state.range(0)));
    std::string error;
    const auto baked = engine::NavMesh::Build(engine::CollectStaticGeometry(town.world, &town.physics), {}, error);
    const std::vector<unsigned char> tile(baked->TileData().begin(), baked->TileData().end());
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::FromTileData(tile, error));
    state.counters["bytes"] = static_cast<double>(tile.size());
}
BENCHMARK(BM_LoadBakedLevel)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TwentyAgentsReplan(benchmark::State& state) {
    Town town(200.0f);
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        GameObject& police = town.world.CreateObject("Police");
        const float angle = static_cast<float>(i) * 0.314f;
        police.SetPosition({80 * std::cos(angle), 0, 80 * std::sin(angle)});
        auto* agent = police.AddComponent<engine::NavAgent>();
        agent->Follow(&town.player);
        agents.push_back(agent);
    }
    town.world.Step();
    float side = 1.0f;
    for (auto _ : state) {
        // Far enough that every agent plans again this frame.
        side = -side;
        town.player.SetPosition({side * 30, 0, 45});
        town.world.Step();
    }
    state.counters["plans"] = agents.front()->PlanCount();
}
BENCHMARK(BM_TwentyAgentsReplan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
