#include "game/world/props/spawn_clock.h"

#include "engine/core/game_time.h"

namespace game {

float FirstSpawnTime(const engine::GameTime& time) { return static_cast<float>(time.TimeSinceStart()) + kSpawnPeriod; }

bool IsSpawnDue(float nextSpawnTime, const engine::GameTime& time) { return time.TimeSinceStart() > nextSpawnTime; }

}  // namespace game
