/*
 * Drops copies on a steady clock, the first one a full period after the first frame.
 */
#include "game/world/props/drum1.h"

#include "engine/core/world.h"
#include "game/world/props/spawn_clock.h"

namespace game {

void Drum1::Describe(engine::ClassInfo<Drum1>& c) {
    c.Field("drum", &Drum1::drum).Field("next_spawn_time", &Drum1::next_spawn_time);
}

void Drum1::OnFirstFrame() {
    next_spawn_time = FirstSpawnTime(Time());
}

void Drum1::OnFrame() {
    if (!IsSpawnDue(next_spawn_time, Time())) return;
    static constexpr glm::vec3 kDropPoint{-17.59f, 23.73f, -64.91f};
    if (drum) GetWorld().Instantiate(*drum, kDropPoint, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The clock advances even while `drum` is unset, so setting it later does not release a
    // backlog of copies.
    next_spawn_time += kSpawnPeriod;
}

}  // namespace game
