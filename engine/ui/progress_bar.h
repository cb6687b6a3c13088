#pragma once

#include "engine/core/class_info.h"

namespace engine {

// A bar showing how far something has come (loading, fuel, a level's progress).
class ProgressBar : public Component {
public:
    static void Describe(ClassInfo<ProgressBar>& c);

    float Value() const { return value_; }
    // Kept within [0, 1]; NaN reads as empty.
    void SetValue(float value);

private:
    float value_ = 0.0f;
};

}  // namespace engine
