/*
 * Copies `Box` at its current place on the shared clock, so moving the template moves later copies
 * too.
 */
#include "game/world/props/instantiate_box.h"

#include "engine/core/world.h"
#include "game/world/props/spawn_clock.h"

namespace game {

void InstantiateBox::Describe(engine::ClassInfo<InstantiateBox>& c) {
    c.Field("Box", &InstantiateBox::Box).Field("next_spawn_time", &InstantiateBox::next_spawn_time);
}

void InstantiateBox::OnFirstFrame() {
    next_spawn_time = FirstSpawnTime(Time());
}

void InstantiateBox::OnFrame() {
    if (!IsSpawnDue(next_spawn_time, Time())) return;
    if (Box) GetWorld().Instantiate(*Box, Box->Position(), Box->Rotation());
    // Counted from the due time: a copy due at 10 but served at 10.02 is followed by one at 15.
    next_spawn_time += kSpawnPeriod;
}

}  // namespace game
