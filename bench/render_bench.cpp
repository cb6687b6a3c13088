// Frame time at 1280x720 on whatever GL the machine offers (Mesa's llvmpipe without a GPU), per
// graphics quality: a level-sized fixture scene and the shipped gameplay scene a few seconds
// into its first level. Run with SDL_VIDEODRIVER=offscreen where there is no display.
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
#include "engine/render/renderer.h"

namespace {

void RenderScene(benchmark::State& state, const char* assets, const char* scene, int warmUpFrames) {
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
    options.assets = assets;
    options.memoryStore = true;
    app::GameSession game(options);
    if (auto error = game.Start(scene)) {
        state.SkipWithError(error->ToString().c_str());
        return;
    }
    for (int i = 0; i < warmUpFrames; ++i) game.Step();
    std::string error;
    std::unique_ptr<app::OffscreenRenderer> view =
        app::OffscreenRenderer::Open(game.World().Log(), error);
    if (!view) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Renderer& renderer = view->GetRenderer();
    renderer.SetQuality(engine::GraphicsQuality(state.range(0)));
    view->Draw(game.World());  // uploads every mesh once
    std::vector<double> frames;
    // All threads' processor time, Mesa's rasteriser threads included: the work of a frame,
    // which a busy machine stretches less than the wall-clock time.
    timespec cpuStart{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view->Draw(game.World());
        // Reading one pixel waits for the frame to finish, so the time is the frame's, not the
        // queue's.
        benchmark::DoNotOptimize(engine::Renderer::ReadPixels({1, 1}));
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    timespec cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const double cpuMs = double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 +
                         double(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-6;
    if (!frames.empty()) state.counters["cpu_ms_per_frame"] = cpuMs / double(frames.size());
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
    state.counters["msaa"] = renderer.Multisampling();
}

void FixtureLevel(benchmark::State& state) {
    RenderScene(state, RICKSHAW_RENDER_FIXTURE, "Level", 1);
}

void ShippedGamePlay(benchmark::State& state) {
    RenderScene(state, RICKSHAW_SHIPPED_ASSETS, "GamePlay", 180);
}

// Quality 0 low, 1 medium, 2 high; median and 99th percentile of each repetition's frames.
void Percentile(benchmark::internal::Benchmark* b) {
    b->DenseRange(0, 2)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

BENCHMARK(FixtureLevel)->Apply(Percentile);
BENCHMARK(ShippedGamePlay)->Apply(Percentile);

}  // namespace

BENCHMARK_MAIN();
