#include "app/frame_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using app::FrameLimiter;
using Clock = FrameLimiter::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FrameLimiter, TheRateIsThePlayersElseTheDisplaysElseSixty) {
    EXPECT_EQ(FrameLimiter::RateFor(0, 0), 60.0);
    EXPECT_EQ(FrameLimiter::RateFor(0, 144), 144.0);
    EXPECT_EQ(FrameLimiter::RateFor(30, 144), 30.0);
    EXPECT_EQ(FrameLimiter::RateFor(-5, 75), 75.0) << "a nonsense setting counts as never chosen";
    EXPECT_EQ(FrameLimiter::RateFor(1, 60), 15.0);
    EXPECT_EQ(FrameLimiter::RateFor(100000, 60), 1000.0);
}

// Frames that take 1 ms each, shown to the limiter at a 50 Hz limit: the waits it asks for.
std::vector<Clock::duration> Waits(FrameLimiter& limiter, bool syncOn, int frames, Clock::time_point& now) {
    std::vector<Clock::duration> waits;
    for (int i = 0; i < frames; ++i) {
        now += milliseconds(1);
        const auto until = limiter.NextFrameAt(now, 50.0, syncOn);
        waits.push_back(until ? *until - now : Clock::duration::zero());
        if (until && *until > now) now = *until;
    }
    return waits;
}

TEST(FrameLimiter, QuickFramesWaitForTheirShareWhenNothingWaitsForTheDisplay) {
    FrameLimiter limiter;
    Clock::time_point now{};
    const auto waits = Waits(limiter, false, 10, now);
    for (size_t i = 1; i < waits.size(); ++i) EXPECT_EQ(waits[i], milliseconds(19)) << "frame " << i;
    // A frame that ran long is not followed by a burst of quick ones to catch up.
    now += milliseconds(200);
    ASSERT_TRUE(limiter.NextFrameAt(now, 50.0, false).has_value());
    const auto after = Waits(limiter, false, 5, now);
    EXPECT_LE(std::count_if(after.begin(), after.end(), [](auto wait) { return wait <= Clock::duration::zero(); }), 1);
    EXPECT_EQ(after.back(), milliseconds(19));
}

TEST(FrameLimiter, FrameSyncIsTrustedUntilTheFramesShowItIsIgnored) {
    FrameLimiter limiter;
    Clock::time_point now{};
    // Frames that come at the display's pace are never held back.
    for (int i = 0; i < 100; ++i) {
        now += milliseconds(20);
        EXPECT_FALSE(limiter.NextFrameAt(now, 50.0, true).has_value());
    }
    // A driver that ignores sync: quick frames in a row, then the limit holds.
    const auto waits = Waits(limiter, true, FrameLimiter::kQuickFramesToDistrustSync + 5, now);
    EXPECT_EQ(waits[FrameLimiter::kQuickFramesToDistrustSync - 2], Clock::duration::zero());
    EXPECT_GT(waits[FrameLimiter::kQuickFramesToDistrustSync - 1], Clock::duration::zero());
    EXPECT_TRUE(limiter.SyncIgnored());
    EXPECT_EQ(waits.back(), milliseconds(19));
    // Switching sync again starts the judgement afresh.
    now += microseconds(500);
    EXPECT_TRUE(limiter.NextFrameAt(now, 50.0, false).has_value());
    now += milliseconds(20);
    EXPECT_FALSE(limiter.NextFrameAt(now, 50.0, true).has_value());
    EXPECT_FALSE(limiter.SyncIgnored());
}

}  // namespace
