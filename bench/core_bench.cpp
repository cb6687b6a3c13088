#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/class_info.h"
#include "engine/core/world.h"

namespace {

class Counter : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Counter>& c) { c.Operation("Bump", &Counter::Bump); }
    void Bump() { ++count; }
    void OnFrame() override { ++count; }
    int64_t count = 0;
};

class Passive : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Passive>& c) { c.Operation("Other", &Passive::Other); }
    void Other() {}
};

const engine::Registry& Registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<Counter>("Counter");
        r.Register<Passive>("Passive");
        return r;
    }();
    return registry;
}

// The baseline: one virtual call through a pointer the compiler cannot see through.
void DirectVirtualCall(benchmark::State& state) {
    engine::World world(Registry());
    engine::Component* c = world.CreateObject("O").AddComponent<Counter>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        c->OnFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DirectVirtualCall);

// The typical receiver: one of five components answers.
void MessageByNameFiveComponents(benchmark::State& state) {
    engine::World world(Registry());
    engine::GameObject& o = world.CreateObject("O");
    for (int i = 0; i < 4; ++i) o.AddComponent<Passive>();
    o.AddComponent<Counter>();
    for (auto _ : state) {
        o.SendMessage("Bump");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MessageByNameFiveComponents);

// The same message with its name resolved once, as the game's senders keep them.
void ResolvedMessageFiveComponents(benchmark::State& state) {
    static const engine::MessageName kBump("Bump");
    engine::World world(Registry());
    engine::GameObject& o = world.CreateObject("O");
    for (int i = 0; i < 4; ++i) o.AddComponent<Passive>();
    o.AddComponent<Counter>();
    for (auto _ : state) {
        o.SendMessage(kBump);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ResolvedMessageFiveComponents);

void ScheduleTimedCalls(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Registry());
        auto* c = world->CreateObject("O").AddComponent<Counter>();
        world->Rng().Seed(7);
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) c->CallLater("Bump", world->Rng().Range(0.0f, 10.0f));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(ScheduleTimedCalls)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oNLogN);

void ScheduleAndFireTenThousand(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Registry());
        auto* c = world->CreateObject("O").AddComponent<Counter>();
        world->Rng().Seed(7);
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) c->CallLater("Bump", world->Rng().Range(0.0f, 1.0f));
        for (int f = 0; f < 61; ++f) world->Step();
        if (c->count < 10000) state.SkipWithError("not every call fired");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ScheduleAndFireTenThousand)->Unit(benchmark::kMillisecond);

// One frame of 1,000 objects with three updating components each: the per-component figure
// is the time per item.
void FrameOfThousandObjects(benchmark::State& state) {
    engine::World world(Registry());
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& o = world.CreateObject("O" + std::to_string(i));
        for (int k = 0; k < 3; ++k) o.AddComponent<Counter>();
    }
    world.Step();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(FrameOfThousandObjects)->Unit(benchmark::kMicrosecond);

void AddHundredRootsOfTenChildren(engine::World& world) {
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& root = world.CreateObject("Root");
        for (int k = 0; k < 10; ++k) world.CreateObject("Child", &root);
    }
}

// A search by tag that misses, over 100 roots of ten children each: what a per-frame lookup pays
// while the scene stays as it is.
void FindWithTagOverThousandObjects(benchmark::State& state) {
    engine::World world(Registry());
    AddHundredRootsOfTenChildren(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("Player"));
}
BENCHMARK(FindWithTagOverThousandObjects)->Unit(benchmark::kMicrosecond);

// The same search after an object was retagged, which sends it over the whole scene again.
void FindWithTagAfterAChange(benchmark::State& state) {
    engine::World world(Registry());
    AddHundredRootsOfTenChildren(world);
    engine::GameObject& changing = *world.Roots().front();
    bool flip = false;
    for (auto _ : state) {
        changing.SetTag((flip = !flip) ? "Enemy" : "Untagged");
        benchmark::DoNotOptimize(world.FindWithTag("Player"));
    }
}
BENCHMARK(FindWithTagAfterAChange)->Unit(benchmark::kMicrosecond);

// A search that finds the first of ten holders, one child of each of ten roots spread over the
// scene, after every change: what ordering the holders as a walk would meet them costs.
void FindWithTagAmongTenHoldersAfterAChange(benchmark::State& state) {
    engine::World world(Registry());
    AddHundredRootsOfTenChildren(world);
    const auto roots = world.Roots();
    for (size_t i = 0; i < 10; ++i) roots[roots.size() - 1 - i * 10]->Child(5)->SetTag("Player");
    engine::GameObject& changing = *roots.front();
    bool flip = false;
    for (auto _ : state) {
        changing.SetName((flip = !flip) ? "Moved" : "Root");
        benchmark::DoNotOptimize(world.FindWithTag("Player"));
    }
}
BENCHMARK(FindWithTagAmongTenHoldersAfterAChange)->Unit(benchmark::kMicrosecond);

// The world position of the deepest of N nested objects: what a wheel, a camera mount or a
// part deep in a prefab asks several times a frame.
void PositionAtDepth(benchmark::State& state) {
    engine::World world(Registry());
    engine::GameObject* deepest = nullptr;
    for (int64_t i = 0; i < state.range(0); ++i) {
        deepest = &world.CreateObject("Link", deepest);
        deepest->SetLocalPosition({0.0f, 0.1f, 0.2f});
        deepest->SetLocalEulerAngles({0.0f, 3.0f, 0.0f});
    }
    for (auto _ : state) benchmark::DoNotOptimize(deepest->Position());
}
BENCHMARK(PositionAtDepth)->Arg(128)->Unit(benchmark::kMicrosecond);

// The same after the root moved: what a frame pays when the top of a deep prefab drives on.
void PositionAtDepthAfterRootMoves(benchmark::State& state) {
    engine::World world(Registry());
    engine::GameObject* root = &world.CreateObject("Root");
    engine::GameObject* deepest = root;
    for (int64_t i = 1; i < state.range(0); ++i) {
        deepest = &world.CreateObject("Link", deepest);
        deepest->SetLocalPosition({0.0f, 0.1f, 0.2f});
    }
    float x = 0.0f;
    for (auto _ : state) {
        root->SetPosition({x += 0.01f, 0.0f, 0.0f});
        benchmark::DoNotOptimize(deepest->Position());
    }
}
BENCHMARK(PositionAtDepthAfterRootMoves)->Arg(128)->Unit(benchmark::kMicrosecond);

// Ending a run with N updating roots: the cost should grow with N, not N squared.
void TeardownOfObjects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Registry());
        for (int64_t i = 0; i < state.range(0); ++i) world->CreateObject("O").AddComponent<Counter>();
        world->Step();
        state.ResumeTiming();
        world->Clear();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TeardownOfObjects)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
