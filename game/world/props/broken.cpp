/*
 * Puts a copy of `Destruction_Thing` at the prop's position and rotation, if one is set, then
 * removes the prop.
 */
#include "game/world/props/broken.h"

#include "engine/core/world.h"

namespace game {

void Broken::OnTap() {
    engine::GameObject& prop = Owner();
    if (Destruction_Thing)
        GetWorld().Instantiate(*Destruction_Thing, prop.Position(), prop.Rotation());
    GetWorld().Destroy(prop);
}

}  // namespace game
