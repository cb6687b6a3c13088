#pragma once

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

    std::vector<Binding>& PointerDownBindings() { return onPointerDown_; }
    std::vector<Binding>& ClickBindings() { return onClick_; }
    std::vector<Binding>& PointerUpBindings() { return onPointerUp_; }
    const std::vector<Binding>& PointerDownBindings() const { return onPointerDown_; }
    const std::vector<Binding>& ClickBindings() const { return onClick_; }
    const std::vector<Binding>& PointerUpBindings() const { return onPointerUp_; }

private:
    bool interactable_ = true;
    std::vector<Binding> onClick_;
    std::vector<Binding> onPointerDown_;
    std::vector<Binding> onPointerUp_;
};

}  // namespace engine
