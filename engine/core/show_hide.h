#pragma once

#include "engine/core/class_info.h"

namespace engine {

// Lets bindings show and hide the object it sits on (a binding reaches it even while the object
// is hidden), for scenes that switch a panel or a counter from a button or a start step.
class ShowHide : public Component {
public:
    static void Describe(ClassInfo<ShowHide>& c);

    void Show();
    void Hide();
    void Toggle();
};

}  // namespace engine
