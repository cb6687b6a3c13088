#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace app {

// Keeps the frame loop from drawing faster than a display can show when presenting a frame does
// not wait for one: frame sync switched off, a driver that ignores it, or no display at all.
// Frames that wait for the display are left alone, so the limiter never costs a synced frame its
// refresh.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // Frames this quick in a row (against the limit's period) show that presenting does not wait.
    static constexpr int kQuickFramesToDistrustSync = 30;

    // The frames a second for the limit setting: the player's choice when positive, else the
    // display's refresh rate when known, else 60.
    static double RateFor(int32_t setting, int refreshRate);

    // Called once a frame is shown, at `now`: when the next frame may start, or none for at once.
    // `syncOn` is whether presenting was asked to wait for the display.
    std::optional<Clock::time_point> NextFrameAt(Clock::time_point now, double framesPerSecond, bool syncOn);
    // Whether frame sync was asked for and the frames showed it is not kept.
    bool SyncIgnored() const { return syncIgnored_; }

private:
    std::optional<Clock::time_point> last_;  // when the previous frame was shown
    Clock::time_point next_{};
    bool syncOn_ = false;
    bool syncIgnored_ = false;
    int quickFrames_ = 0;
};

}  // namespace app
