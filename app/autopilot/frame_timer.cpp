/*
 * Splits a frame's wall-clock time into physics and logic by replacing the world's fixed-step hook
 * with one that times the old hook. Time clears the running cost, runs the frame, during which the
 * hook adds to that cost, and stores the result. The spread functions then reduce the stored costs
 * to three figures.
 */
#include "app/autopilot/frame_timer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// The old hook is saved before the body replaces it, since the new one calls it.
FrameTimer::FrameTimer(engine::World& world) : world_(world), physics_(world.FixedStepHook()) {
    world_.SetFixedStepHook([this](float seconds) {
        const auto start = Clock::now();
        if (physics_) physics_(seconds);
        current_.physicsMs += MillisecondsSince(start);
        ++current_.physicsSteps;
    });
}

FrameTimer::~FrameTimer() {
    // The installed hook captures this object, so it must not outlive it.
    world_.SetFixedStepHook(std::move(physics_));
}

void FrameTimer::Time(const std::function<void()>& step) {
    current_ = {};
    const auto start = Clock::now();
    step();
    current_.logicMs = MillisecondsSince(start) - current_.physicsMs;
    frames_.push_back(current_);
}

Spread SpreadOf(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    // Nearest rank: the 99th percentile of 100 samples is the 99th, not the largest.
    const size_t last = samples.size() - 1;
    // Rounds the rank up: 100 samples give index 98, 10 give 9 and one gives 0.
    const size_t p99 = (samples.size() * 99 + 99) / 100 - 1;
    return {samples[last / 2], samples[p99], samples[last]};
}

Spread LogicSpread(const std::vector<FrameCost>& frames, size_t first) {
    std::vector<double> logic;
    for (size_t i = first; i < frames.size(); ++i) logic.push_back(frames[i].logicMs);
    return SpreadOf(std::move(logic));
}

Spread PhysicsStepSpread(const std::vector<FrameCost>& frames, size_t first) {
    std::vector<double> steps;
    // A frame without steps adds no sample, so the division never meets a zero.
    for (size_t i = first; i < frames.size(); ++i)
        for (int s = 0; s < frames[i].physicsSteps; ++s)
            steps.push_back(frames[i].physicsMs / frames[i].physicsSteps);
    return SpreadOf(std::move(steps));
}

}  // namespace app
