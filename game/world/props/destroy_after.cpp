/*
 * Removes the object on the first frame whose running total reaches the limit; a `timer` preset to
 * 2 shortens a wait of 5 to 3.
 */
#include "game/world/props/destroy_after.h"

#include "engine/core/world.h"

namespace game {

void destroyAfter::OnFrame() {
    timer += Time().DeltaTime();
    if (timer >= destroyTime) GetWorld().Destroy(Owner());
}

}  // namespace game
