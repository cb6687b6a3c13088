/*
 * Supplies a small world with one object, whose clock component logs its ticks while a sequence
 * started beside it halves the time scale.
 */
#include "app/example_world.h"

#include <string>

#include "engine/core/class_info.h"
#include "engine/core/world.h"

namespace app {

namespace {

class ExampleClock : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ExampleClock>& c) {
        c.Field("Ticks", &ExampleClock::Ticks).Operation("Tick", &ExampleClock::Tick);
    }

    void OnFirstFrame() override {
        // The name must match the operation registered in Describe.
        CallRepeating("Tick", 1.0f, 1.0f);
        StartSequence(SlowDown());
    }

    void Tick() {
        ++Ticks;
        Log().Write("tick " + std::to_string(Ticks) + " at " + std::to_string(Time().TimeSinceStart()) +
                    " s of game time, scale " + std::to_string(GetWorld().Time().TimeScale()));
    }

    engine::Sequence SlowDown() {
        // The scale drops between ticks 2 and 3: the half second of game time left before tick 3
        // then takes a full second of real time.
        co_await engine::Wait(2.5f);
        GetWorld().Time().SetTimeScale(0.5f);
        Log().Write("slow motion");
    }

    int32_t Ticks = 0;
};

}  // namespace

void RegisterExampleComponents(engine::Registry& registry) { registry.Register<ExampleClock>("ExampleClock"); }

void BuildExampleWorld(engine::World& world) {
    world.CreateObject("Clock").AddComponent<ExampleClock>();
}

}  // namespace app
