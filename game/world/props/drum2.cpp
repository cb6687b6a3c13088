/*
 * Copies a tagged object found anew for each spawn, with `drum` giving only the position.
 */
#include "game/world/props/drum2.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "game/world/props/spawn_clock.h"

namespace game {

void Drum2::Describe(engine::ClassInfo<Drum2>& c) {
    c.Field("drum", &Drum2::drum)
        .Field("DrumPosition", &Drum2::DrumPosition)
        .Field("next_spawn_time", &Drum2::next_spawn_time);
}

void Drum2::OnFirstFrame() {
    next_spawn_time = FirstSpawnTime(Time());
}

void Drum2::OnFrame() {
    if (!IsSpawnDue(next_spawn_time, Time())) return;
    engine::GameObject* pickup = GetWorld().FindWithTag("Pickup");
    // Returning before the clock advances keeps the copy due. If one was due at 10 and a pickup
    // first appears at 21, the copies for 10, 15 and 20 follow on successive frames.
    if (!pickup) return;
    DrumPosition = pickup->Ref();
    const glm::quat quarterAboutZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    if (drum) GetWorld().Instantiate(*pickup, drum->Position(), quarterAboutZ);
    next_spawn_time += kSpawnPeriod;
}

}  // namespace game
