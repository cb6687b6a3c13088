#include "app/frame_limiter.h"

#include <algorithm>

namespace app {

namespace {

constexpr double kFallbackRate = 60.0;
// Slower than any display and faster than any player needs: a setting outside is brought in.
constexpr double kSlowestRate = 15.0;
constexpr double kFastestRate = 1000.0;
// A frame shorter than this share of the period did not wait for a refresh.
constexpr double kQuickShare = 0.66;

}  // namespace

double FrameLimiter::RateFor(int32_t setting, int refreshRate) {
    const double rate = setting > 0 ? setting : refreshRate > 0 ? refreshRate : kFallbackRate;
    return std::clamp(rate, kSlowestRate, kFastestRate);
}

std::optional<FrameLimiter::Clock::time_point> FrameLimiter::NextFrameAt(Clock::time_point now,
                                                                         double framesPerSecond,
                                                                         bool syncOn) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::clamp(framesPerSecond, kSlowestRate, kFastestRate)));
    if (syncOn != syncOn_) {
        // The player switched frame sync: what the frames showed before no longer says anything.
        syncOn_ = syncOn;
        syncIgnored_ = false;
        quickFrames_ = 0;
    }
    const std::optional<Clock::time_point> last = last_;
    last_ = now;
    if (syncOn_ && !syncIgnored_) {
        const bool quick = last && now - *last < std::chrono::duration_cast<Clock::duration>(period * kQuickShare);
        quickFrames_ = quick ? quickFrames_ + 1 : 0;
        syncIgnored_ = quickFrames_ >= kQuickFramesToDistrustSync;
        next_ = now;
        if (!syncIgnored_) return std::nullopt;
    }
    // A loop that fell behind starts afresh rather than catching up in a burst.
    next_ = std::max(next_ + period, now - period);
    return next_;
}

}  // namespace app
