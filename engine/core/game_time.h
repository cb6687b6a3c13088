#pragma once

#include <cstdint>

namespace engine {

// The frame clock as components see it. The app feeds it real frame durations in play and a
// fixed step in headless runs and tests; everything timed counts the scaled time it derives.
class GameTime {
public:
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    // Starts a frame that lasted `realSeconds`. The duration is capped at MaximumDeltaTime before
    // scaling, so a stall does not make game time leap.
    void BeginFrame(double realSeconds);

    float DeltaTime() const { return static_cast<float>(delta_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double PreciseDeltaTime() const { return delta_; }
    // Scaled seconds since start, as of the start of this frame.
    double TimeSinceStart() const { return time_; }
    double UnscaledTimeSinceStart() const { return unscaledTime_; }
    uint64_t FrameCount() const { return frames_; }

    float TimeScale() const { return scale_; }
    // Negative scales are taken as 0. A change applies from the next frame on.
    void SetTimeScale(float scale);

    float MaximumDeltaTime() const { return maxDelta_; }

    // Fixed steps for physics, in scaled time.
    float FixedDeltaTime() const { return fixedDelta_; }
    // How many fixed steps this frame owes, and how far into the next one it is (for blending).
    int FixedStepsDue() const { return fixedSteps_; }
    float FixedBlend() const { return static_cast<float>(fixedAccumulator_ / fixedDelta_); }

private:
    // Sums are compensated, so millions of tiny scaled steps add up without drift.
    struct Sum {
        double value = 0, carry = 0;
        void Add(double x);
    };

    double delta_ = 0, unscaledDelta_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    Sum timeSum_, unscaledSum_;
    uint64_t frames_ = 0;
    float scale_ = 1.0f;
    double preciseScale_ = 1.0;  // the decimal the float stands for: 0.01, not 0.0099999998
    float maxDelta_ = 1.0f / 3.0f;
    float fixedDelta_ = 0.02f;
    double fixedAccumulator_ = 0;
    int fixedSteps_ = 0;
    static constexpr int kMaxFixedStepsPerFrame = 20;
};

// Delays are authored as decimals; this widens the shortest decimal of the float rather than the
// float itself, so that 0.1 s lands on the sixth 1/60 s frame and not just after it.
double PreciseSeconds(float seconds);

}  // namespace engine
