#include "engine/ui/button.h"

#include "engine/core/world.h"

namespace engine {

void Button::Describe(ClassInfo<Button>& c) {
    c.Field("interactable", &Button::interactable_)
        .Field("onClick", &Button::onClick_)
        .Field("onPointerDown", &Button::onPointerDown_)
        .Field("onPointerUp", &Button::onPointerUp_)
        .Operation("SetInteractable", &Button::SetInteractable);
}

bool Button::IsPressable() const {
    return interactable_ && IsEnabled() && Owner().ActiveInHierarchy();
}

bool Button::Press() {
    const char* refusal = !interactable_                 ? "not interactable"
                          : !IsEnabled()                 ? "disabled"
                          : !Owner().ActiveInHierarchy() ? "inactive"
                                                         : nullptr;
    if (refusal != nullptr) {
        Log().Write("press " + Owner().Name() + ": " + refusal);
        return false;
    }
    // The person's press has happened, so every binding it had fires, whatever the earlier ones
    // do to this button: change its lists, hide it, or free it outright. Hence one copy, taken
    // before anything fires, and no use of `this` after.
    std::vector<Binding> bindings;
    bindings.reserve(onPointerDown_.size() + onClick_.size() + onPointerUp_.size());
    for (const auto* list : {&onPointerDown_, &onClick_, &onPointerUp_})
        bindings.insert(bindings.end(), list->begin(), list->end());
    World& world = GetWorld();
    for (const Binding& binding : bindings) Fire(world, binding);
    return true;
}

}  // namespace engine
