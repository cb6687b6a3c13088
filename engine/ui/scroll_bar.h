#pragma once

#include "engine/core/class_info.h"

namespace engine {

// The position of a scrolled list, 0 at the start and 1 at the end.
class ScrollBar : public Component {
public:
    static void Describe(ClassInfo<ScrollBar>& c);

    float Value() const { return value_; }
    // Kept within [0, 1]; NaN reads as the start.
    void SetValue(float value);

private:
    float value_ = 0.0f;
};

}  // namespace engine
