/*
 * Turns each frame's real duration into scaled time and a number of fixed physics steps.
 */
#include "engine/core/game_time.h"

#include <algorithm>
#include <charconv>

namespace engine {

void GameTime::Sum::Add(double x) {
    const double y = x - carry;
    const double t = value + y;
    // What rounding added to the total beyond y; the next Add takes it off again.
    carry = (t - value) - y;
    value = t;
}

void GameTime::BeginFrame(double realSeconds) {
    unscaledDelta_ = std::clamp(realSeconds, 0.0, static_cast<double>(maxDelta_));
    delta_ = unscaledDelta_ * preciseScale_;
    unscaledSum_.Add(unscaledDelta_);
    timeSum_.Add(delta_);
    unscaledTime_ = unscaledSum_.value;
    time_ = timeSum_.value;
    ++frames_;

    fixedAccumulator_ += delta_;
    const double step = fixedDelta_;
    fixedSteps_ = 0;
    // The tiny margin counts a step that rounding left just short. At scale 1, a 1/3 s frame
    // starting from zero owes 16 steps of 0.02 s.
    while (fixedAccumulator_ + 1e-12 >= step && fixedSteps_ < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++fixedSteps_;
    }
    // At the cap, any backlog beyond one step is dropped instead of burdening later frames.
    if (fixedSteps_ == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
    // The margin above can leave a remainder just below zero.
    fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);
}

void GameTime::SetTimeScale(float scale) {
    scale_ = scale < 0.0f ? 0.0f : scale;
    preciseScale_ = PreciseSeconds(scale_);
}

double PreciseSeconds(float seconds) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
    double precise = seconds;
    std::from_chars(text, end, precise);
    return precise;
}

}  // namespace engine
