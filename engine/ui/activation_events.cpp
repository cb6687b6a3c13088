#include "engine/ui/activation_events.h"

namespace engine {

void ActivationEvents::Describe(ClassInfo<ActivationEvents>& c) {
    c.Field("onEnable", &ActivationEvents::onEnable);
}

void ActivationEvents::OnEnable() {
    // A binding may hide this very object, so the list is copied before it fires.
    const std::vector<Binding> bindings = onEnable;
    for (const Binding& binding : bindings) Fire(GetWorld(), binding);
}

}  // namespace engine
