// What the gameplay scene's ground and roads cost to build when it loads, the whole load, and
// building the shipped models with their ambient occlusion (done when each is first drawn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/all_components.h"
#include "app/game_session.h"
#include "engine/assets/json_file.h"
#include "engine/core/registry.h"
#include "engine/render/mesh_library.h"
#include "engine/scene/scene_manager.h"
#include "engine/terrain/ground_shaping.h"
#include "engine/terrain/height_grid.h"
#include "engine/terrain/road_mesh.h"

namespace {

// The shipped scene's road network, read from the scene file so the figures follow its content.
std::vector<engine::RoadPath> ShippedRoads() {
    // An unreadable scene file gives an empty list, not an error; the roads counter of BuildRoads
    // then shows 0.
    nlohmann::json scene;
    std::vector<engine::RoadPath> roads;
    if (engine::ReadJsonFile(RICKSHAW_ASSETS "/scenes/GamePlay.json", scene)) return roads;
    // A std::function because the lambda has to call itself for child objects, so a road network
    // is found at whatever depth it sits. It captures itself by reference and must not outlive
    // this call.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "RoadNetwork")
                for (const auto& road : component["fields"]["roads"]) {
                    engine::RoadPath path;
                    for (const auto& p : road["points"]) path.points.emplace_back(p[0], p[1], p[2]);
                    // Bridges are optional and each is a pair of numbers, while a point is three.
                    // The default empty array lets a road without bridges through.
                    for (const auto& b : road.value("bridges", nlohmann::json::array())) path.bridges.emplace_back(b[0], b[1]);
                    roads.push_back(path);
                }
        for (const auto& child : object.value("children", nlohmann::json::array())) visit(child);
    };
    for (const auto& object : scene["objects"]) visit(object);
    return roads;
}

void BuildRoads(benchmark::State& state) {
    // Read once outside the loop, so parsing the scene file is not part of the time; laying out
    // the roads and building their geometry both are.
    const std::vector<engine::RoadPath> roads = ShippedRoads();
    size_t triangles = 0;
    for (auto _ : state) {
        const engine::RoadGeometry geometry = engine::BuildRoadGeometry(engine::LayOutRoads(roads));
        // The collider takes three entries for each triangle.
        triangles = geometry.collider.size() / 3;
        benchmark::DoNotOptimize(geometry.chunks.data());
    }
    state.counters["roads"] = double(roads.size());
    state.counters["collider_triangles"] = double(triangles);
}
BENCHMARK(BuildRoads)->Unit(benchmark::kMillisecond);

// A town-sized network: N roads each way across 1,500 m, gently winding, crossing N x N times.
void BuildRoadGrid(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<engine::RoadPath> roads;
    for (int axis = 0; axis < 2; ++axis)
        for (int k = 0; k < n; ++k) {
            engine::RoadPath road;
            // Spreads the roads evenly from -700 to 700: four of them lie at -700, -233.3, 233.3
            // and 700. The max keeps a single road from dividing by zero and puts it at -700.
            const float across = -700.0f + 1400.0f * float(k) / float(std::max(n - 1, 1));
            // Sixteen points a road, from -750 to 750 in steps of 100.
            for (float along = -750.0f; along <= 750.0f; along += 100.0f) {
                // Sways up to 6 m to either side. Adding k shifts the phase, so neighbouring roads
                // do not bend in step.
                const float wiggle = 6.0f * std::sin(along * 0.01f + float(k));
                // The first axis runs its roads along z and the second along x, which makes the
                // two sets cross.
                road.points.push_back(axis == 0 ? glm::vec3(across + wiggle, 0, along) : glm::vec3(along, 0, across + wiggle));
            }
            roads.push_back(road);
        }
    size_t junctions = 0;
    for (auto _ : state) {
        const engine::RoadLayout layout = engine::LayOutRoads(roads);
        junctions = layout.junctions.size();
        benchmark::DoNotOptimize(engine::BuildRoadGeometry(layout).chunks.data());
    }
    state.counters["junctions"] = double(junctions);
}
BENCHMARK(BuildRoadGrid)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

// A square terrain of the given side at 4 m a cell, levelled under the shipped roads: the
// shipped scene's is 640 m; the later open world's about 1,500 m.
void BuildTerrain(benchmark::State& state) {
    const float side = float(state.range(0));
    // Laid out once before the loop: the time covers the ground alone, not the roads it is fitted
    // to.
    const engine::RoadLayout layout = engine::LayOutRoads(ShippedRoads());
    // One more corner than cells: a side of 640 gives 160 cells and 161 corners, 1500 gives 375
    // and 376.
    const int corners = int(side / 4.0f) + 1;
    size_t vertices = 0;
    for (auto _ : state) {
        // A fresh grid each pass, so shaping starts from plain hills and not from the ground the
        // last pass left.
        engine::HeightGrid grid(corners, corners, 4.0f);
        const engine::HillNoise hills{11, 44.0f, 120.0f, 4};
        for (int j = 0; j < corners; ++j)
            for (int i = 0; i < corners; ++i) {
                const glm::vec3 c = grid.Corner(i, j);
                grid.At(i, j) = engine::HillHeight(hills, c.x, c.z);
            }
        // Has to come after the hills are filled in and before the meshes are built, as GroundMesh
        // takes both the grid and the values returned here.
        const std::vector<float> roadside = engine::ShapeGround(grid, {{0, 25, 100, 0}}, layout, 25.0f);
        vertices = 0;
        // Meshes the ground in tiles of 20 by 20 cells. A tile ends on the corner where the next
        // begins, and the min cuts the last one short: with 376 corners it runs from 360 to 375.
        // Testing j + 1 avoids a tile without cells: with 161 corners the last start is 140, not
        // 160.
        for (int j = 0; j + 1 < corners; j += 20)
            for (int i = 0; i + 1 < corners; i += 20)
                vertices += engine::GroundMesh(grid, roadside, i, j, std::min(i + 20, corners - 1), std::min(j + 20, corners - 1),
                                               engine::GroundPalette::Meadow)
                                .vertices.size();
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BuildTerrain)->Arg(640)->Arg(1500)->Unit(benchmark::kMillisecond);

void BuildModels(benchmark::State& state) {
    size_t vertices = 0, models = 0;
    for (auto _ : state) {
        // A new library each pass, so no model built in an earlier pass can be reused.
        engine::MeshLibrary library;
        // Anything in the result means a file was refused, and the run stops there, since figures
        // for part of the models would mislead.
        if (!library.LoadModels(RICKSHAW_ASSETS).empty()) {
            state.SkipWithError("a shipped model file is refused");
            return;
        }
        // Reset each pass, so the counters give the figures of one pass and not a sum over the
        // iterations.
        vertices = models = 0;
        // Names for which Model() gives nothing are left out of both counts.
        for (const std::string& name : library.Names())
            if (library.Model(name)) {
                vertices += library.Find(name)->vertices.size();
                ++models;
            }
    }
    state.counters["models"] = double(models);
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BuildModels)->Unit(benchmark::kMillisecond);

// The shipped gameplay scene read, built and woken, as a restart or the next level does it.
void LoadGamePlay(benchmark::State& state) {
    // Declared before the session, which is given a pointer to it, and therefore destroyed after
    // it.
    engine::Registry components;
    app::RegisterAllComponents(components);
    app::SessionOptions options;
    options.components = &components;
    options.assets = RICKSHAW_ASSETS;
    options.memoryStore = true;
    app::GameSession game(options);
    // The session is kept across iterations, so every load after the first replaces a scene that
    // is already there.
    for (auto _ : state) {
        if (auto error = game.Scenes().LoadSceneNow("GamePlay")) {
            state.SkipWithError(error->ToString().c_str());
            return;
        }
    }
}
// Wall time includes waiting on the file system, which processor time would leave out.
BENCHMARK(LoadGamePlay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
