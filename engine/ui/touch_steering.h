#pragma once

#include <string>

#include "engine/core/class_info.h"

namespace engine {

// An on-screen steering wheel: while grabbed (bind `Grab` to its button's pointer-down and
// `Release` to its pointer-up) the pointer's sideways distance from the widget's middle steers,
// full lock at the widget's edge. Letting go, or hiding the wheel, centres the axis.
class TouchSteering : public Component {
public:
    static void Describe(ClassInfo<TouchSteering>& c);

    void Grab();
    void Release();

    void OnFrame() override;
    void OnDisable() override { Release(); }

private:
    std::string axis_ = "Horizontal";
    bool grabbed_ = false;
};

}  // namespace engine
