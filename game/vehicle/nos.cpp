/*
 * Copies the object's local angles each frame and clamps only the copy.
 */
#include "game/vehicle/nos.h"

#include <algorithm>

#include "engine/core/world.h"

namespace game {

void nos::OnFrame() {
    rotation = Owner().LocalEulerAngles();
    rotation.y = std::clamp(rotation.y, -35.0f, 180.0f);
}

}  // namespace game
