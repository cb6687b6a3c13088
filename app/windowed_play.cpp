/*
 * Drives a game session in two ways. PlayInWindow steps it by the real time passed and presents
 * each frame until the window, the game or the time limit ends the loop. WriteScreenshot takes a
 * fixed number of steps first and then captures a single picture.
 */
#include "app/windowed_play.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "app/frame_limiter.h"
#include "app/game_session.h"
#include "app/offscreen_renderer.h"
#include "app/presentation.h"
#include "engine/core/world.h"
#include "engine/services/quit_request.h"
#include "engine/store/settings_store.h"
#include "game/core/settings_keys.h"

namespace app {

void PlayInWindow(GameSession& game, Presentation& presentation, std::optional<double> seconds,
                  const std::function<void()>& shown) {
    using Clock = FrameLimiter::Clock;
    FrameLimiter limiter;
    auto last = Clock::now();
    double played = 0.0;
    // Events are pumped first on every pass, also while unfocused. The limit is tested before a
    // step, so the last step may run past it.
    while (presentation.PumpEvents() && !game.Quit().IsRequested() && !(seconds && played >= *seconds)) {
        // Without focus the game takes no step, `played` stands still and `shown` is not called.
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
        // Where nothing waits for a screen, the loop would otherwise spin a core at hundreds or
        // thousands of frames a second.
        const double rate = FrameLimiter::RateFor(game.Store().Get(game::keys::kFrameRateLimit),
                                                  presentation.RefreshRate());
        // The limit setting is read on every pass, so a change counts from the next wait. No value
        // means no wait.
        if (const auto until = limiter.NextFrameAt(Clock::now(), rate, presentation.WaitsForDisplay()))
            std::this_thread::sleep_until(*until);
    }
}

int WriteScreenshot(GameSession& game, const std::string& file, std::optional<double> seconds,
                    glm::ivec2 size) {
    // At least one step is taken, even when no time is given.
    const long frames =
        std::max(1L, std::lround(seconds.value_or(0.0) / engine::GameTime::kHeadlessStep));
    for (long i = 0; i < frames; ++i) game.Step();
    std::string error;
    std::unique_ptr<OffscreenRenderer> view = OffscreenRenderer::Open(game.World().Log(), error, size);
    // The null test comes first, so a view that failed to open is never used; both failures share
    // one message.
    if (!view || !view->CaptureTo(game.World(), file, error)) {
        std::cerr << "rickshaw: no screenshot: " << error << '\n';
        return 1;
    }
    std::cerr << "wrote " << file << " after " << frames << " frames\n";
    return 0;
}

}  // namespace app
