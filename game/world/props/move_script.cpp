/*
 * Scales the step by frame time, so a frame of 0.02 seconds moves the object 0.06 units along z.
 */
#include "game/world/props/move_script.h"

#include "engine/core/world.h"

namespace game {

void MoveScript::OnFrame() {
    constexpr float kUnitsPerSecond = 3.0f;
    if (IsMove) Owner().Translate({0.0f, 0.0f, kUnitsPerSecond * Time().DeltaTime()});
}

}  // namespace game
