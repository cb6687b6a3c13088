#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/class_info.h"

namespace engine {

// A pressable widget. Scenes wire what a press does as lists of bindings; a press fires the
// pointer-down list, then the click list, then the pointer-up list.
class Button : public Component {
public:
    static void Describe(ClassInfo<Button>& c);

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, enabled, and on an object active in the hierarchy.
    bool IsPressable() const;

    // A person's press. A button that is not pressable fires nothing and writes one trace line
    // saying why; the answer says whether the press went through.
    bool Press();
    // The same press in its two halves, as a pointer makes it: going down fires the pointer-down
    // list (refused, with the trace line, when not pressable); coming up fires the click list
    // when `click` (released over the button) and the button is still pressable, then the
    // pointer-up list.
    bool PointerDown();
    void PointerUp(bool click);

    std::vector<Binding>& PointerDownBindings() { return onPointerDown_; }
    std::vector<Binding>& ClickBindings() { return onClick_; }
    std::vector<Binding>& PointerUpBindings() { return onPointerUp_; }
    const std::vector<Binding>& PointerDownBindings() const { return onPointerDown_; }
    const std::vector<Binding>& ClickBindings() const { return onClick_; }
    const std::vector<Binding>& PointerUpBindings() const { return onPointerUp_; }

private:
    // Null when pressable, else why not.
    const char* Refusal() const;
    // Fires the lists as they are now. Bindings may change, hide or free this button, so they
    // are copied first and `this` is not used after.
    void FireLists(std::initializer_list<const std::vector<Binding>*> lists);

    bool interactable_ = true;
    std::vector<Binding> onClick_;
    std::vector<Binding> onPointerDown_;
    std::vector<Binding> onPointerUp_;
};

}  // namespace engine
