#pragma once

namespace engine {
class GameTime;
}

namespace game {

// The clock of the timed spawners: a copy every five seconds of game time. Each due time follows
// the last one, not the frame that served it, so a stalled frame is caught up one copy per frame.
inline constexpr float kSpawnPeriod = 5.0f;

float FirstSpawnTime(const engine::GameTime& time);
bool IsSpawnDue(float nextSpawnTime, const engine::GameTime& time);

}  // namespace game
