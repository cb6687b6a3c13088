// Frame time of a level-sized scene at 1280x720 on whatever GL the machine offers (Mesa's
// llvmpipe without a GPU). Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/all_components.h"
#include "app/game_session.h"
#include "app/offscreen_renderer.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace {

void RenderLevel(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Registry components;
    app::RegisterAllComponents(components);
    app::SessionOptions options;
    options.components = &components;
    options.assets = RICKSHAW_RENDER_FIXTURE;
    options.memoryStore = true;
    app::GameSession game(options);
    if (auto error = game.Start("Level")) {
        state.SkipWithError(error->ToString().c_str());
        return;
    }
    game.Step();
    std::string error;
    std::unique_ptr<app::OffscreenRenderer> view =
        app::OffscreenRenderer::Open(game.World().Log(), error);
    if (!view) {
        state.SkipWithError(error.c_str());
        return;
    }
    view->Draw(game.World());  // uploads every mesh once
    for (auto _ : state) {
        view->Draw(game.World());
        // Reading one pixel waits for the frame to finish, so the time is the frame's, not the
        // queue's.
        benchmark::DoNotOptimize(engine::Renderer::ReadPixels({1, 1}));
    }
    const engine::RenderStats& stats = view->GetRenderer().LastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["objects_drawn"] = stats.objectsDrawn;
    state.counters["objects_culled"] = stats.objectsCulled;
}

BENCHMARK(RenderLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
