/*
 * Fires a binding list on the first frame or through a timed call, which finds Fire by the name
 * registered in Describe.
 */
#include "engine/core/call_on_start.h"

#include "engine/core/world.h"

namespace engine {

void CallOnStart::Describe(ClassInfo<CallOnStart>& c) {
    c.Field("delay", &CallOnStart::delay_)
        .Field("onStart", &CallOnStart::onStart_)
        .Operation("Fire", &CallOnStart::Fire);
}

void CallOnStart::OnFirstFrame() {
    if (delay_ > 0.0f)
        CallLater("Fire", delay_);
    else
        Fire();
}

void CallOnStart::Fire() { FireAll(GetWorld(), onStart_); }

}  // namespace engine
