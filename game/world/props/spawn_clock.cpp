#include "game/world/props/spawn_clock.h"

#include "engine/core/game_time.h"

namespace game {

float FirstSpawnTime(const engine::GameTime& time) {
    return static_cast<float>(time.TimeSinceStart()) + kSpawnPeriod;
}

// Compared as the float the due time is kept in, so a frame that lands on a due time is not late.
bool IsSpawnDue(float nextSpawnTime, const engine::GameTime& time) {
    return static_cast<float>(time.TimeSinceStart()) > nextSpawnTime;
}

}  // namespace game
