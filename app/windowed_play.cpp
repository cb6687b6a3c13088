#include "app/windowed_play.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "app/game_session.h"
#include "app/offscreen_renderer.h"
#include "app/presentation.h"
#include "engine/core/world.h"
#include "engine/services/quit_request.h"

namespace app {

void PlayInWindow(GameSession& game, Presentation& presentation, std::optional<double> seconds,
                  const std::function<void()>& shown) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(engine::GameTime::kHeadlessStep));
    auto last = Clock::now();
    auto nextFrame = last;
    double played = 0.0;
    while (presentation.PumpEvents() && !game.Quit().IsRequested() && !(seconds && played >= *seconds)) {
        if (!presentation.IsFocused()) {
            presentation.Idle();
            presentation.PresentFrame();
            last = Clock::now();  // the time away does not reach the game
            continue;
        }
        const auto now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        game.Step(delta);  // it also advances the input
        played += delta;
        presentation.PresentFrame();
        if (shown) shown();
        if (!presentation.HasDisplay()) {
            // Nothing waits for a screen here, so without this the loop would spin a core at
            // thousands of frames a second. A run that fell behind starts afresh, not in a burst.
            nextFrame = std::max(nextFrame + frame, Clock::now() - frame);
            std::this_thread::sleep_until(nextFrame);
        }
    }
}

int WriteScreenshot(GameSession& game, const std::string& file, std::optional<double> seconds,
                    glm::ivec2 size) {
    const long frames =
        std::max(1L, std::lround(seconds.value_or(0.0) / engine::GameTime::kHeadlessStep));
    for (long i = 0; i < frames; ++i) game.Step();
    std::string error;
    std::unique_ptr<OffscreenRenderer> view = OffscreenRenderer::Open(game.World().Log(), error, size);
    if (!view || !view->CaptureTo(game.World(), file, error)) {
        std::cerr << "rickshaw: no screenshot: " << error << '\n';
        return 1;
    }
    std::cerr << "wrote " << file << " after " << frames << " frames\n";
    return 0;
}

}  // namespace app
