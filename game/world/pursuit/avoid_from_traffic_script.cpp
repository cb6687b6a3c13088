/*
 * Logs the tag of whatever the vehicle hits, armed or not, and sends the game over only for a
 * "TrafficCar" while armed.
 */
#include "game/world/pursuit/avoid_from_traffic_script.h"

#include "engine/core/world.h"
#include "game/world/world_messages.h"

namespace game {

void AvoidFromTrafficScript::OnCollision(const engine::Collision& collision) {
    if (!collision.other) return;
    Log().Write("AvoidFromTrafficScript " + Owner().Name() + ": hit " + collision.other->Tag());
    if (IsTrafficAvoidCheck && collision.other->CompareTag("TrafficCar")) SendGameOver(GetWorld(), "Traffic");
}

}  // namespace game
