/*
 * Passes an on-screen control's holds to the world's Input service under the component's own
 * address, so that Release ends this component's hold and no other; in a world without that
 * service, both do nothing.
 */
#include "engine/input/touch_axis.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

void TouchAxis::Describe(ClassInfo<TouchAxis>& c) {
    c.Field("axis", &TouchAxis::axis_)
        .Field("value", &TouchAxis::value_)
        .Operation("Hold", &TouchAxis::Hold)
        .Operation("Release", &TouchAxis::Release)
        .Operation("HoldAt", &TouchAxis::HoldAt);
}

void TouchAxis::Hold() {
    HoldAt(value_);
}

void TouchAxis::HoldAt(float value) {
    if (Input* input = GetWorld().Service<Input>()) input->HoldTouchAxis(this, axis_, value);
}

void TouchAxis::Release() {
    if (Input* input = GetWorld().Service<Input>()) input->ReleaseTouchAxis(this);
}

}  // namespace engine
