/*
 * Checks delayed calls, repeating calls, coroutine sequences and the game clock against exact
 * frame numbers. A Clockwork component stamps the world's frame count whenever a call or sequence
 * reaches it, and tests advance the world with Frames or Step and compare the stamps. A plain Step
 * lasts 1/60 s, so 0.1 s at normal speed is six frames; the time scale stretches that, and a scale
 * of 0 halts it. Calls belong to the component and outlast deactivation of its object, while
 * sequences end with it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::Sequence;
using engine::World;
using Lines = std::vector<std::string>;

namespace {

// Records when its operations and sequences run, in frames of the 1/60 s headless step.
class Clockwork : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Clockwork>& c) {
        c.Operation("Tick", &Clockwork::Tick).Operation("Ring", &Clockwork::Ring).Operation("Steps", &Clockwork::Steps);
    }
    void Tick() { ticks.push_back(Frame()); }
    void Ring() { rings.push_back(Frame()); }
    // Stays 0 until the first Step, so work done before any frame is stamped "@0".
    long Frame() const { return static_cast<long>(Time().FrameCount()); }

    Sequence Steps() {
        log.push_back("start@" + std::to_string(Frame()));
        co_await engine::Wait(0.1f);
        log.push_back("a@" + std::to_string(Frame()));
        co_await engine::NextFrame();
        log.push_back("b@" + std::to_string(Frame()));
        co_await engine::Wait(2.0f);
        log.push_back("c@" + std::to_string(Frame()));
    }
    // The name is taken by value because the coroutine outlives the call that starts it: a
    // reference to the caller's temporary string would dangle after the first wait.
    Sequence Named(std::string name, float seconds) {
        for (int i = 0; i < 3; ++i) {
            co_await engine::Wait(seconds);
            log.push_back(name + std::to_string(i));
        }
    }
    Sequence Gate() {
        // The condition reads the member each time it is asked, so a test opens the gate by
        // setting the field between frames.
        co_await engine::Until([this] { return open; });
        log.push_back("through@" + std::to_string(Frame()));
    }

    std::vector<long> ticks, rings;
    Lines log;
    bool open = false;
};

const engine::Registry& Registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<Clockwork>("Clockwork");
        return r;
    }();
    return registry;
}

void Frames(World& world, int n) {
    for (int i = 0; i < n; ++i) world.Step();
}

}  // namespace

// Under each time scale, a call 1 s away and a 0.25 s repeat fall due on the frames that scaled
// time says; at 0 nothing falls due at all.
TEST(TimedCalls, FollowScaledTime) {
    struct Case {
        float scale;
        long onceFrame;     // -1: never within the run
        size_t repeats;     // within 600 frames (10 s of real time)
    };
    // At scale 1 the call falls due on frame 60, and 10 s hold 40 repeats of 0.25 s. At 0.01 the
    // same 600 frames make only 0.1 s of game time, short of both delays.
    for (const Case& c : {Case{1.0f, 60, 40}, Case{0.01f, -1, 0}, Case{0.0f, -1, 0}}) {
        World world(Registry());
        world.Time().SetTimeScale(c.scale);
        auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
        clock.CallLater("Ring", 1.0f);
        clock.CallRepeating("Tick", 0.25f, 0.25f);
        Frames(world, 600);
        EXPECT_EQ(clock.rings.empty() ? -1 : clock.rings.front(), c.onceFrame) << "scale " << c.scale;
        EXPECT_EQ(clock.ticks.size(), c.repeats) << "scale " << c.scale;
        // A one-time call stops being pending once it has run, so it is still pending exactly
        // where it never rang.
        EXPECT_EQ(clock.IsCallPending("Ring"), c.onceFrame < 0);
    }
}

TEST(TimedCalls, AtOneHundredthTheyRunAHundredTimesSlower) {
    World world(Registry());
    world.Time().SetTimeScale(0.01f);
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    clock.CallLater("Ring", 0.5f);
    Frames(world, 3000);  // 50 s of real time is 0.5 s of game time
    // Due on the very last frame run, so a clock that fell behind would leave this empty.
    EXPECT_EQ(clock.rings, (std::vector<long>{3000}));
    EXPECT_NEAR(world.Time().TimeSinceStart(), 0.5, 1e-12) << "tiny steps add up without drift";
}

TEST(TimedCalls, ARepeatMissedInALongFrameCatchesUpInThatFrame) {
    World world(Registry());
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    clock.CallRepeating("Tick", 0.1f, 0.1f);
    // Repeats due at 0.1, 0.2 and 0.3 s all run in frame 1. The next frame reaches 0.35 s and
    // brings none; the one after reaches 0.4 s and brings the fourth, stamped 3.
    world.Step(0.3);  // capped at the maximum frame time, 1/3 s
    EXPECT_EQ(clock.ticks, (std::vector<long>{1, 1, 1}));
    world.Step(0.05);
    EXPECT_EQ(clock.ticks.size(), 3u);
    world.Step(0.05);
    EXPECT_EQ(clock.ticks, (std::vector<long>{1, 1, 1, 3}));
}

TEST(TimedCalls, CancelOneOrAllAndUnknownNamesAreTraced) {
    World world(Registry());
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    clock.CallLater("Ring", 0.5f);
    clock.CallRepeating("Tick", 0.0f, 0.1f);
    // The unknown name is reported when the call is scheduled, before any frame has run.
    clock.CallLater("Missing", 0.5f);
    EXPECT_TRUE(world.Log().Contains("Clockwork has no operation Missing"));
    // Missed repeats catch up within one frame, so a period of 0 would never run out of them. It
    // is refused, and the repeat scheduled earlier stays pending.
    clock.CallRepeating("Tick", 0.0f, 0.0f);
    EXPECT_TRUE(world.Log().Contains("period above 0"));
    EXPECT_TRUE(clock.IsCallPending("Tick"));
    clock.CancelCalls("Tick");
    EXPECT_FALSE(clock.IsCallPending("Tick"));
    EXPECT_TRUE(clock.IsCallPending("Ring"));
    clock.CancelAllCalls();
    EXPECT_FALSE(clock.IsAnyCallPending());
    // One second, long enough for both calls to have come due had they not been cancelled.
    Frames(world, 60);
    EXPECT_TRUE(clock.ticks.empty() && clock.rings.empty());
}

TEST(TimedCalls, KeepRunningOnInactiveOwnersAndEndWithDestroyedOnes) {
    World world(Registry());
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    auto& sleeper = *a.AddComponent<Clockwork>();
    auto& doomed = *b.AddComponent<Clockwork>();
    sleeper.CallRepeating("Tick", 0.5f, 0.5f);
    doomed.CallRepeating("Tick", 0.5f, 0.5f);
    a.SetActive(false);
    // Takes effect at the end of the first frame, well before the first repeat at 0.5 s. The
    // sleeper's repeats fall on frames 30 and 60.
    world.Destroy(b);
    Frames(world, 60);
    EXPECT_EQ(sleeper.ticks.size(), 2u);
    EXPECT_EQ(world.GetTimeline().PendingCount(), 1u) << "the destroyed owner's repeat is gone";
}

TEST(TimedCalls, AZeroDelayWaitsForTheNextFrameEvenWhenTimeStands) {
    World world(Registry());
    world.Time().SetTimeScale(0.0f);
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    // Puts the call between two frames, with game time still at 0, so only the passing of a frame
    // can make it due.
    world.Step();
    clock.CallLater("Ring", 0.0f);
    EXPECT_TRUE(clock.rings.empty());
    world.Step();
    EXPECT_EQ(clock.rings, (std::vector<long>{2}));
}

TEST(Sequences, WaitInScaledTimeAndFrames) {
    World world(Registry());
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    world.Call(clock.Owner(), "Steps");  // an operation returning a sequence starts it
    EXPECT_EQ(clock.log, (Lines{"start@0"})) << "runs at once up to its first wait";
    Frames(world, 200);
    // 0.1 s is 6 frames, the next frame is 7, and 2 s more are 120 frames, which gives 127.
    EXPECT_EQ(clock.log, (Lines{"start@0", "a@6", "b@7", "c@127"}));
}

TEST(Sequences, StandStillAtTimeScaleZeroAndCrawlAtOneHundredth) {
    for (float scale : {0.0f, 0.01f}) {
        World world(Registry());
        auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
        world.Time().SetTimeScale(scale);
        clock.StartSequence(clock.Named("x", 0.1f));
        // At 0.01 the 0.1 s wait takes 10 s of real time, or 600 frames, so the step after these
        // 599 ends it. At 0 it does not end.
        Frames(world, 599);
        EXPECT_TRUE(clock.log.empty()) << scale;
        world.Step();
        EXPECT_EQ(clock.log.size(), scale == 0.0f ? 0u : 1u) << scale;
        // Still running at both scales: even the faster one has finished just one of its three
        // waits.
        EXPECT_EQ(clock.RunningSequences(), 1u);
    }
}

TEST(Sequences, SeveralInterleaveAtTheirWaits) {
    World world(Registry());
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    clock.StartSequence(clock.Named("slow", 0.2f));
    clock.StartSequence(clock.Named("fast", 0.15f));
    Frames(world, 60);
    // Fast wakes on frames 9, 18 and 27, slow on 12, 24 and 36, so their lines alternate.
    EXPECT_EQ(clock.log, (Lines{"fast0", "slow0", "fast1", "slow1", "fast2", "slow2"}));
    EXPECT_EQ(clock.RunningSequences(), 0u);
}

TEST(Sequences, EndWithDeactivationDestructionOrStop) {
    World world(Registry());
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C");
    auto& ca = *a.AddComponent<Clockwork>();
    auto& cb = *b.AddComponent<Clockwork>();
    auto& cc = *c.AddComponent<Clockwork>();
    for (Clockwork* k : {&ca, &cb, &cc}) k->StartSequence(k->Named("n", 0.1f));
    a.SetActive(false);
    world.Destroy(b);
    cc.StopSequences();
    Frames(world, 60);
    a.SetActive(true);  // reactivation does not bring a stopped sequence back
    Frames(world, 60);
    // cb is left out because its object was destroyed, and the component with it; reading its log
    // would touch freed memory.
    EXPECT_TRUE(ca.log.empty() && cc.log.empty());
    EXPECT_EQ(world.Sequences().Count(), 0u);
    ca.Owner().SetActive(false);
    // An inactive owner cannot start a sequence: the attempt is logged.
    ca.StartSequence(ca.Named("late", 0.1f));
    EXPECT_TRUE(world.Log().Contains("A is inactive"));
}

// A sequence that deactivates its own object ends at that wait without touching freed memory.
class SelfStopper : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SelfStopper>&) {}
    Sequence Run() {
        co_await engine::Wait(0.1f);
        // The body keeps running after this call until its next co_await, so reached still becomes
        // 1, but the wait after that does not return.
        Owner().SetActive(false);
        reached = 1;
        co_await engine::Wait(0.1f);
        reached = 2;
    }
    int reached = 0;
};

TEST(Sequences, ThatDeactivateTheirOwnObjectEndAtTheirNextWait) {
    engine::Registry registry;
    registry.Register<SelfStopper>("SelfStopper");
    World world(registry);
    auto& s = *world.CreateObject("S").AddComponent<SelfStopper>();
    s.StartSequence(s.Run());
    Frames(world, 60);
    EXPECT_EQ(s.reached, 1);
    EXPECT_EQ(world.Sequences().Count(), 0u);
}

TEST(Sequences, UntilGoesOnAtOnceOrOnTheFirstFrameItHolds) {
    World world(Registry());
    auto& clock = *world.CreateObject("C").AddComponent<Clockwork>();
    // A condition that already holds does not suspend the sequence, so the line appears before any
    // frame. The second gate stays shut for five frames and opens on the sixth.
    clock.open = true;
    clock.StartSequence(clock.Gate());
    EXPECT_EQ(clock.log, (Lines{"through@0"}));
    clock.open = false;
    clock.StartSequence(clock.Gate());
    Frames(world, 5);
    clock.open = true;
    Frames(world, 1);
    EXPECT_EQ(clock.log.back(), "through@6");
}

TEST(GameTime, CapsLongFramesAndCountsUnscaledTime) {
    World world(Registry());
    world.Time().SetTimeScale(0.5f);
    // The 2 s are cut to 1/3 s before scaling, so half speed leaves 1/6 s of game time.
    world.Step(2.0);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 1.0f / 6.0f);
    world.Time().SetTimeScale(-1.0f);
    // A negative scale becomes 0, so game time cannot run backwards.
    EXPECT_EQ(world.Time().TimeScale(), 0.0f);
    int steps = 0;
    world.SetFixedStepHook([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    world.Time().SetTimeScale(1.0f);
    for (int i = 0; i < 60; ++i) world.Step();
    EXPECT_EQ(steps, 50) << "one second of 0.02 s physics steps";
    // 600 frames at this scale add only 0.00001 s of game time, far less than one 0.02 s step.
    world.Time().SetTimeScale(0.000001f);
    steps = 0;
    for (int i = 0; i < 600; ++i) world.Step();
    EXPECT_EQ(steps, 0) << "a near-frozen game barely steps its physics";
}
