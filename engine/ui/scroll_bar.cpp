#include "engine/ui/scroll_bar.h"

#include "engine/ui/fraction.h"

namespace engine {

void ScrollBar::Describe(ClassInfo<ScrollBar>& c) {
    c.Field("value", &ScrollBar::value_).Field("color", &ScrollBar::color_);
}

void ScrollBar::SetValue(float value) {
    value_ = ClampFraction(value);
}

}  // namespace engine
