/*
 * Reports the loss as "Caught" through SendGameOver, ignoring collisions that carry no other
 * object.
 */
#include "game/world/pursuit/police_success.h"

#include "engine/core/world.h"
#include "game/world/world_messages.h"

namespace game {

void PoliceSuccess::OnCollision(const engine::Collision& collision) {
    if (collision.other && collision.other->CompareTag("Player")) SendGameOver(GetWorld(), "Caught");
}

}  // namespace game
