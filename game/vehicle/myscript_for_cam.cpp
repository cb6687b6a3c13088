/*
 * Compares the pointer with its state in the previous frame, so a held press logs one line only.
 */
#include "game/vehicle/myscript_for_cam.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

void myscriptForCam::OnFrame() {
    const engine::Input* input = GetWorld().Service<engine::Input>();
    const bool down = input && input->PointerDown();
    if (down && !wasDown_) Log().Write("pointer pressed");
    wasDown_ = down;
}

}  // namespace game
