#pragma once

#include <functional>
#include <vector>

namespace engine {
class World;
}

namespace app {

// The wall-clock cost of one frame: its physics steps, and the logic (input, components, timed
// calls, sequences, end of frame) around them.
struct FrameCost {
    double logicMs = 0;
    double physicsMs = 0;
    int physicsSteps = 0;
};

// Times the frames a caller runs through it, splitting off the world's fixed steps by wrapping
// the world's fixed-step hook for as long as the timer lives.
class FrameTimer {
public:
    explicit FrameTimer(engine::World& world);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Runs one frame (`step`) and keeps its cost.
    void Time(const std::function<void()>& step);
    const std::vector<FrameCost>& Frames() const { return frames_; }

private:
    engine::World& world_;
    std::function<void(float)> physics_;
    std::vector<FrameCost> frames_;
    FrameCost current_;
};

// The middle, the 99th percentile and the largest of a set of samples (all 0 when empty).
struct Spread {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};
Spread SpreadOf(std::vector<double> samples);

// Logic per frame and physics per step of `frames` from `first` on (earlier ones are warm-up).
// A frame of two steps counts as two steps of half its physics time.
Spread LogicSpread(const std::vector<FrameCost>& frames, size_t first);
Spread PhysicsStepSpread(const std::vector<FrameCost>& frames, size_t first);

}  // namespace app
