/*
 * Passes the whole scene-wired binding list to FireAll on each enable, keeping no state.
 */
#include "engine/ui/activation_events.h"

namespace engine {

void ActivationEvents::Describe(ClassInfo<ActivationEvents>& c) {
    c.Field("onEnable", &ActivationEvents::onEnable);
}

void ActivationEvents::OnEnable() {
    FireAll(GetWorld(), onEnable);
}

}  // namespace engine
