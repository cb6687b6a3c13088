#pragma once

#include <string>

#include "engine/core/class_info.h"

namespace engine {

// An on-screen driving control (an arrow, the throttle or brake pedal): while held it adds
// `value` to its `axis`. Bind `Hold` to the button's pointer-down and `Release` to its
// pointer-up; hiding the control releases it.
class TouchAxis : public Component {
public:
    static void Describe(ClassInfo<TouchAxis>& c);

    void Hold();
    void Release();
    // For a control that sets its own amount (the steering wheel): holds `value` on the axis.
    void HoldAt(float value);

    void OnDisable() override { Release(); }

private:
    std::string axis_ = "Horizontal";
    float value_ = 1.0f;
};

}  // namespace engine
