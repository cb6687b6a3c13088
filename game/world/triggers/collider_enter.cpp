#include "game/world/triggers/collider_enter.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void ColliderEnter::Describe(engine::ClassInfo<ColliderEnter>& c) {
    using C = ColliderEnter;
    c.Field("Car1", &C::Car1)
        .Field("Car1Tyres", &C::Car1Tyres)
        .Field("Car2", &C::Car2)
        .Field("Car2Tyres", &C::Car2Tyres)
        .Field("Car3", &C::Car3)
        .Field("Car3Tyres", &C::Car3Tyres)
        .Field("Count", &C::Count);
}

void ColliderEnter::OnTriggerEnter(engine::GameObject&) {
    switch (Count) {
        case 0:
            SetActiveIfSet(Car1, false), SetActiveIfSet(Car1Tyres, false);
            SetActiveIfSet(Car2, true), SetActiveIfSet(Car2Tyres, true);
            Count = 1;
            break;
        case 1:
            SetActiveIfSet(Car2, false), SetActiveIfSet(Car2Tyres, false);
            SetActiveIfSet(Car3, true), SetActiveIfSet(Car3Tyres, true);
            break;
        default:
            Log().Write("ColliderEnter " + Owner().Name() + ": count " + std::to_string(Count));
            break;
    }
}

}  // namespace game
