/*
 * Turns presses into a single FireAll call over a joined copy of the binding lists. Refusal is the
 * gate: Press and PointerDown log its reason and stop, while PointerUp uses it only to decide on
 * the click list. No record is kept between PointerDown and PointerUp, so pairing them is up to
 * the caller.
 */
#include "engine/ui/button.h"

#include <utility>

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

// The first failing test wins: a button both non-interactable and disabled reports "not
// interactable". IsPressable repeats these three tests, so the two must change together.
const char* Button::Refusal() const {
    return !interactable_                 ? "not interactable"
           : !IsEnabled()                 ? "disabled"
           : !Owner().ActiveInHierarchy() ? "inactive"
                                          : nullptr;
}

bool Button::Press() {
    if (const char* refusal = Refusal()) {
        Log().Write("press " + Owner().Name() + ": " + refusal);
        return false;
    }
    // The person's press has happened, so every binding it had fires, whatever the earlier ones
    // do to this button.
    FireLists({&onPointerDown_, &onClick_, &onPointerUp_});
    return true;
}

bool Button::PointerDown() {
    if (const char* refusal = Refusal()) {
        Log().Write("press " + Owner().Name() + ": " + refusal);
        return false;
    }
    FireLists({&onPointerDown_});
    return true;
}

void Button::PointerUp(bool click) {
    // Asked again because pointer-down bindings may have disabled the button since; the pointer-up
    // list fires regardless, so whatever pointer-down began can end.
    if (click && Refusal() == nullptr)
        FireLists({&onClick_, &onPointerUp_});
    else
        FireLists({&onPointerUp_});
}

void Button::FireLists(std::initializer_list<const std::vector<Binding>*> lists) {
    std::vector<Binding> bindings;
    for (const auto* list : lists) bindings.insert(bindings.end(), list->begin(), list->end());
    FireAll(GetWorld(), std::move(bindings));
}

}  // namespace engine
