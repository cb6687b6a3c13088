// Frame time at 1280x720 on whatever GL the machine offers (Mesa's llvmpipe without a GPU), per
// graphics quality: a level-sized fixture scene, and the shipped gameplay scene a few seconds
// into each of its levels, also with the draw distance stretched two and four times, and
// standing or driven down the road with the minimap's picture kept or drawn afresh. Run with
// SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/all_components.h"
#include "app/game_session.h"
#include "app/offscreen_renderer.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "game/core/settings_keys.h"

namespace {

struct Shot {
    const char* assets;
    const char* scene;
    int warmUpFrames;
    int level = 0;
    float drawDistanceScale = 1.0f;
    // Holding the throttle from a second in, and one step of play before each frame: the
    // shadows' kept scenery is drawn again as the mapped area moves on.
    bool driving = false;
    // False: every camera draws afresh each frame, kept pictures or not.
    bool keptPictures = true;
};

void RenderScene(benchmark::State& state, const Shot& shot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // One registry for the whole run, as in the game: message names keep the routes they
    // resolved in it.
    static const engine::Registry components = [] {
        engine::Registry r;
        app::RegisterAllComponents(r);
        return r;
    }();
    app::SessionOptions options;
    options.components = &components;
    options.assets = shot.assets;
    options.memoryStore = true;
    app::GameSession game(options);
    // As the level panel leaves it, with the first visit's help already seen.
    game.Store().Set(game::keys::kSelectedTask, shot.level);
    game.Store().Set(game::keys::kLockFrom, 9);
    game.Store().Set(game::keys::kFirstTimeHelp, 11);
    if (auto error = game.Start(shot.scene)) {
        state.SkipWithError(error->ToString().c_str());
        return;
    }
    for (int i = 0; i < shot.warmUpFrames; ++i) {
        if (shot.driving && i == 60) game.Input().SetAxis("Vertical", 1.0f);
        game.Step();
    }
    if (!shot.keptPictures)
        game.World().ForEachObject([](engine::GameObject& object) {
            for (engine::Camera* camera : object.GetComponents<engine::Camera>())
                camera->SetKeepPicture(0, camera->KeepMetres());
        });
    std::string error;
    std::unique_ptr<app::OffscreenRenderer> view =
        app::OffscreenRenderer::Open(game.World().Log(), error);
    if (!view) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Renderer& renderer = view->GetRenderer();
    renderer.SetQuality(engine::GraphicsQuality(state.range(0)));
    renderer.SetDrawDistanceScale(shot.drawDistanceScale);
    // The first frames upload every mesh, and once the world has stood still for a few of them
    // its shadows and the minimap's picture are kept from frame to frame, as in play.
    for (int frame = 0; frame < 15; ++frame) view->Draw(game.World());
    std::vector<double> frames;
    // All threads' processor time, Mesa's rasteriser threads included: the work of a frame,
    // which a busy machine stretches less than the wall-clock time. Only the drawing counts,
    // not the step of play before it.
    double cpuMillis = 0.0, drawingMillis = 0.0;
    auto millis = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
    };
    for (auto _ : state) {
        if (shot.driving) {
            state.PauseTiming();
            game.Step();
            state.ResumeTiming();
        }
        const double cpuStart = millis(CLOCK_PROCESS_CPUTIME_ID);
        const double drawingStart = millis(CLOCK_THREAD_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        view->Draw(game.World());
        // Reading one pixel waits for the frame to finish, so the time is the frame's, not the
        // queue's.
        benchmark::DoNotOptimize(engine::Renderer::ReadPixels({1, 1}));
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpuMillis += millis(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        drawingMillis += millis(CLOCK_THREAD_CPUTIME_ID) - drawingStart;
    }
    if (!frames.empty()) {
        state.counters["cpu_ms_per_frame"] = cpuMillis / double(frames.size());
        // Mesa's llvmpipe shades vertices and bins triangles on the calling thread; only the
        // pixels are spread over its rasteriser threads.
        state.counters["drawing_thread_ms"] = drawingMillis / double(frames.size());
        state.counters["kept_redraws_per_frame"] =
            double(renderer.KeptPictureRedraws()) / double(frames.size() + 15);
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
    const engine::RenderStats& stats = renderer.LastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["objects_drawn"] = stats.objectsDrawn;
    state.counters["objects_culled"] = stats.objectsCulled;
    state.counters["shadow_casters"] = stats.shadowCasters;
    state.counters["vertices"] = double(stats.vertices);
    state.counters["shadow_vertices"] = double(stats.shadowVertices);
    state.counters["msaa"] = renderer.Multisampling();
}

void FixtureLevel(benchmark::State& state) {
    RenderScene(state, {RICKSHAW_RENDER_FIXTURE, "Level", 1});
}

// Arguments: quality, level, draw distance in per cent of the quality's own.
void ShippedGamePlay(benchmark::State& state) {
    RenderScene(state, {RICKSHAW_SHIPPED_ASSETS, "GamePlay", 180, int(state.range(1)),
                        float(state.range(2)) / 100.0f});
}

// Arguments: quality, level; the player driving off.
void ShippedGamePlayDriving(benchmark::State& state) {
    RenderScene(state, {RICKSHAW_SHIPPED_ASSETS, "GamePlay", 180, int(state.range(1)), 1.0f, true});
}

// A level of the shipped gameplay scene three seconds in, standing or driving off, with the
// minimap keeping its picture (kept 1, as shipped) or drawing afresh each frame (kept 0). Named
// apart from ShippedGamePlay, whose cases tools/bench tabulates.
void MinimapPicture(benchmark::State& state) {
    Shot shot{RICKSHAW_SHIPPED_ASSETS, "GamePlay", 180, int(state.range(1)), 1.0f,
              state.range(2) != 0};
    shot.keptPictures = state.range(3) != 0;
    RenderScene(state, shot);
}

// Median and 99th percentile of each repetition's frames.
void Percentile(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

// Quality 0 low, 1 medium, 2 high.
void Qualities(benchmark::internal::Benchmark* b) {
    Percentile(b->DenseRange(0, 2));
}

// The heaviest level (the village, where the houses stand closest) at each quality and at
// high with two and four times the draw distance; every other level at high.
void GamePlayShots(benchmark::internal::Benchmark* b) {
    constexpr int kHeaviest = 0;
    for (int quality = 0; quality < 3; ++quality) b->Args({quality, kHeaviest, 100});
    b->Args({2, kHeaviest, 200})->Args({2, kHeaviest, 400});
    for (int level = 0; level < 10; ++level)
        if (level != kHeaviest) b->Args({2, level, 100});
    Percentile(b->ArgNames({"quality", "level", "distance%"}));
}

BENCHMARK(FixtureLevel)->Apply(Qualities);
BENCHMARK(ShippedGamePlay)->Apply(GamePlayShots);
BENCHMARK(ShippedGamePlayDriving)->Apply([](benchmark::internal::Benchmark* b) {
    Percentile(b->Args({2, 0})->ArgNames({"quality", "level"}));
});
BENCHMARK(MinimapPicture)
    ->ArgsProduct({{2}, {0}, {0, 1}, {1, 0}})
    ->ArgNames({"quality", "level", "driving", "kept"})
    ->Apply(Percentile);

}  // namespace

BENCHMARK_MAIN();
