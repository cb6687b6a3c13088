/*
 * Checks how a frame's time is divided between fixed physics steps and the rest, and how lists of
 * frame costs are summed up as median, 99th percentile and worst. The first test times a real
 * world with sleeps; the others use fixed numbers and expect exact results.
 */
#include "app/autopilot/frame_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace {

TEST(FrameTimer, SplitsThePhysicsStepsFromTheFrameAndGivesTheHookBack) {
    const engine::Registry components;
    engine::World world(components);
    int steps = 0;
    world.SetFixedStepHook([&](float) {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    });
    {
        // The inner block ends the timer's life, which must hand the step hook back.
        app::FrameTimer timer(world);
        timer.Time([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));  // logic of this frame
            world.Step(0.05);  // two fixed steps of 0.02 s are due
        });
        ASSERT_EQ(timer.Frames().size(), 1u);
        const app::FrameCost& frame = timer.Frames()[0];
        EXPECT_EQ(frame.physicsSteps, 2);
        // Only lower bounds: a loaded machine makes every sleep longer, never shorter.
        EXPECT_GE(frame.physicsMs, 6.0);
        EXPECT_GE(frame.logicMs, 4.0) << "time outside the steps is logic, not physics";
    }
    EXPECT_EQ(steps, 2);
    // About 0.01 s was left over from 0.05, so two or three steps may be due now.
    world.Step(0.05);
    EXPECT_GT(steps, 2) << "the world's own hook runs again once the timer is gone";
}

TEST(FrameTimer, SpreadsSkipTheWarmUpAndShareATwoStepFramesPhysics) {
    // Rows are logic ms, physics ms and steps. The last row's 6 ms over 2 steps count as two steps
    // of 3 ms; the row without steps adds none.
    const std::vector<app::FrameCost> frames = {
        {9.0, 9.0, 1},  // warm-up
        {1.0, 2.0, 1},
        {2.0, 0.0, 0},
        {3.0, 6.0, 2},
    };
    const app::Spread logic = app::LogicSpread(frames, 1);
    EXPECT_DOUBLE_EQ(logic.median, 2.0);
    EXPECT_DOUBLE_EQ(logic.worst, 3.0);
    const app::Spread physics = app::PhysicsStepSpread(frames, 1);  // steps of 2, 3 and 3 ms
    EXPECT_DOUBLE_EQ(physics.median, 3.0);
    EXPECT_DOUBLE_EQ(physics.worst, 3.0);
    EXPECT_DOUBLE_EQ(app::PhysicsStepSpread(frames, 4).worst, 0.0) << "nothing after the warm-up";
}

TEST(FrameTimer, TheNinetyNinthPercentileIsByNearestRank) {
    std::vector<double> hundred;
    // Filled from 100 down to 1, so the function has to sort.
    for (int i = 1; i <= 100; ++i) hundred.push_back(101 - i);
    const app::Spread spread = app::SpreadOf(hundred);
    EXPECT_DOUBLE_EQ(spread.median, 50.0);
    EXPECT_DOUBLE_EQ(spread.p99, 99.0);
    EXPECT_DOUBLE_EQ(spread.worst, 100.0);
    EXPECT_DOUBLE_EQ(app::SpreadOf({7.0}).p99, 7.0);
}

}  // namespace
