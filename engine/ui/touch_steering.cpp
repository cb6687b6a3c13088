/*
 * Feeds Input an axis value from the pointer's place over the widget while grabbed. Grab only sets
 * a flag that OnFrame acts on; Release clears it and gives up the axis held under this component's
 * pointer.
 */
#include "engine/ui/touch_steering.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_layout.h"

namespace engine {

void TouchSteering::Describe(ClassInfo<TouchSteering>& c) {
    c.Field("axis", &TouchSteering::axis_)
        .Operation("Grab", &TouchSteering::Grab)
        .Operation("Release", &TouchSteering::Release);
}

void TouchSteering::Grab() { grabbed_ = true; }

void TouchSteering::Release() {
    grabbed_ = false;
    if (Input* input = GetWorld().Service<Input>()) input->ReleaseTouchAxis(this);
}

void TouchSteering::OnFrame() {
    Input* input = GetWorld().Service<Input>();
    if (!grabbed_ || input == nullptr) return;
    // Ends the grab even when the pointer came up without Release being called.
    if (!input->PointerDown()) {
        Release();
        return;
    }
    const CanvasLayout layout(glm::ivec2(input->ScreenSize()));
    UiBox box;
    if (!layout.BoxOf(Owner(), box) || box.size.x <= 0.0f) return;
    const glm::vec2 pointer = layout.ToCanvas(input->PointerPosition());
    const float middle = box.min.x + box.size.x * 0.5f;
    // For a box from 100 to 300 the middle is 200: a pointer at 250 gives 0.5, and one at 350 is
    // clamped to 1.
    input->HoldTouchAxis(this, axis_, std::clamp((pointer.x - middle) / (box.size.x * 0.5f), -1.0f, 1.0f));
}

}  // namespace engine
