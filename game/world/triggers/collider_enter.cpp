/*
 * Steps through three models, each a car with its tyres, with Count choosing the swap. No tag is
 * checked, so whatever enters the trigger advances it.
 */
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

// Car and tyres are separate objects, so they have to be switched as a pair.
void ColliderEnter::Swap(const engine::ObjectRef& from, const engine::ObjectRef& fromTyres,
                         const engine::ObjectRef& to, const engine::ObjectRef& toTyres) {
    SetActiveIfSet(from, false);
    SetActiveIfSet(fromTyres, false);
    SetActiveIfSet(to, true);
    SetActiveIfSet(toTyres, true);
}

void ColliderEnter::OnTriggerEnter(engine::GameObject&) {
    switch (Count) {
        case 0:
            Swap(Car1, Car1Tyres, Car2, Car2Tyres);
            Count = 1;
            break;
        case 1:
            // Count stays 1, so the third and later entries repeat this swap and leave Car2 off
            // and Car3 on.
            Swap(Car2, Car2Tyres, Car3, Car3Tyres);
            break;
        default:
            // Reached only if Count was set from outside, since this code writes nothing but 1.
            Log().Write("ColliderEnter " + Owner().Name() + ": count " + std::to_string(Count));
            break;
    }
}

}  // namespace game
