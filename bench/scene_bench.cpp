// Loading a scene file of N roots, each with a position and one component with a field: the
// cost should grow with N, as a world of many props needs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <variant>

#include "engine/assets/asset_catalog.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace {

// The smallest component that gives the loader a field to fill, so a benchmarked object costs a
// type lookup and one value rather than work of its own.
class Spinner : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Spinner>& c) { c.Field("speed", &Spinner::speed); }
    void OnFrame() override { Owner().Rotate({0, speed, 0}); }
    float speed = 0;
};

// Built by the lambda on the first call and shared from then on. The loader makes that call ahead
// of the timed loop, so registering is never measured.
const engine::Registry& Registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<Spinner>("Spinner");
        return r;
    }();
    return registry;
}

// A scratch assets folder holding scenes/Objects.json, removed with the benchmark.
class ObjectsScene {
public:
    // The process id and the object count are both in the folder name, so runs side by side and
    // runs of different sizes do not overwrite each other's scene.
    explicit ObjectsScene(int64_t objects)
        : root_(std::filesystem::temp_directory_path() /
                ("rickshaw-scene-bench-" + std::to_string(getpid()) + "-" + std::to_string(objects))) {
        std::filesystem::create_directories(root_ / "scenes");
        std::ofstream out(root_ / "scenes" / "Objects.json");
        out << R"({ "scene": "Objects", "objects": [)";
        // Props stand in rows of 200: number 450 gets x 50 and z 2. The comma goes before each
        // prop but the first, which keeps the array valid JSON.
        for (int64_t i = 0; i < objects; ++i)
            out << (i ? "," : "") << R"({ "name": "Prop)" << i << R"(", "position": [)" << i % 200 << ", 0, "
                << i / 200 << R"(], "components": [ { "type": "Spinner", "fields": { "speed": 1.5 } } ] })";
        out << "] }";
    }
    // The error_code overload reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    ~ObjectsScene() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

void SceneLoadOfObjects(benchmark::State& state) {
    const ObjectsScene scene(state.range(0));
    engine::AssetCatalog catalog;
    const engine::SceneLoader loader(Registry(), catalog, engine::AssetFolder(scene.Root()));
    for (auto _ : state) {
        // Making and destroying the world happen with the clock stopped, which leaves Stage and
        // Activate as the measured work.
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Registry());
        state.ResumeTiming();
        auto staged = loader.Stage(*world, "Objects");
        if (auto* error = std::get_if<engine::LoadError>(&staged)) {
            state.SkipWithError(error->ToString().c_str());
            return;
        }
        loader.Activate(*world, std::get<engine::StagedScene>(staged));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // Gives Complexity() the N of this run, to fit a growth curve over the three sizes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SceneLoadOfObjects)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
