/*
 * Takes the vehicle through two body changes as trigger entries are counted. Count is the only
 * progress kept: an entry by an object tagged Collider acts on its value and then moves it on, so
 * 1 and 3 start a swap while 2 and 4 only log. The swap runs as a sequence and takes effect a
 * second after the entry.
 */
#include "game/world/driver/car_changing.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void CarChanging::Describe(engine::ClassInfo<CarChanging>& c) {
    using C = CarChanging;
    c.Field("Count", &C::Count)
        .Field("ModelCar_1", &C::ModelCar_1)
        .Field("ModelCar_2", &C::ModelCar_2)
        .Field("ModelCar_3", &C::ModelCar_3)
        .Field("FL1", &C::FL1)
        .Field("FR1", &C::FR1)
        .Field("RL1", &C::RL1)
        .Field("RR1", &C::RR1)
        .Field("FL2", &C::FL2)
        .Field("FR2", &C::FR2)
        .Field("RL2", &C::RL2)
        .Field("RR2", &C::RR2)
        .Field("FL3", &C::FL3)
        .Field("FR3", &C::FR3)
        .Field("RL3", &C::RL3)
        .Field("RR3", &C::RR3)
        .Field("MainParent", &C::MainParent)
        .Field("MainParentChasis", &C::MainParentChasis);
}

void CarChanging::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Collider")) return;
    Log().Write("CarChanging: marker " + std::to_string(Count));
    switch (Count) {
        case 1:
            StartSequence(Swap(MainParentChasis, ModelCar_1, {FL1, FR1, RL1, RR1}));
            break;
        case 3:
            // This swap hides the body that the first one showed.
            StartSequence(Swap(ModelCar_1, ModelCar_2, {FL2, FR2, RL2, RR2}));
            break;
        case 2:
        case 4:
            Log().Write("CarChanging: marker passed");
            break;
        default:
            // Count is left alone here, so once it reaches 5, later entries start nothing.
            return;
    }
    ++Count;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's temporaries would dangle after the wait.
engine::Sequence CarChanging::Swap(engine::ObjectRef from, engine::ObjectRef to,
                                   std::array<engine::ObjectRef, 4> wheels) {
    co_await engine::Wait(1.0f);
    Log().Write("CarChanging: body swapped to " + (to ? to->Name() : std::string("nothing")));
    SetActiveIfSet(from, false);
    SetActiveIfSet(to, true);
    if (!MainParent) co_return;
    // The old wheels are hidden before SetWheelModels replaces the list they are reached through.
    for (engine::GameObject* wheel : MainParent->WheelModels())
        if (wheel) wheel->SetActive(false);
    // The new wheels are children of the new body and show with it.
    MainParent->SetWheelModels(wheels[0].Get(), wheels[1].Get(), wheels[2].Get(), wheels[3].Get());
}

}  // namespace game
