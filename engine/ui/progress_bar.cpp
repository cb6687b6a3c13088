#include "engine/ui/progress_bar.h"

#include "engine/ui/fraction.h"

namespace engine {

void ProgressBar::Describe(ClassInfo<ProgressBar>& c) {
    c.Field("value", &ProgressBar::value_).Field("color", &ProgressBar::color_);
}

void ProgressBar::SetValue(float value) {
    value_ = ClampFraction(value);
}

}  // namespace engine
