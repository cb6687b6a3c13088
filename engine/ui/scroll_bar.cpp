#include "engine/ui/scroll_bar.h"

#include "engine/ui/fraction.h"

namespace engine {

namespace {

constexpr float kTrackShade = 0.3f;
constexpr float kHandleShare = 0.2f;

}  // namespace

void ScrollBar::Describe(ClassInfo<ScrollBar>& c) {
    c.Field("value", &ScrollBar::value_).Field("color", &ScrollBar::color_);
}

void ScrollBar::SetValue(float value) {
    value_ = ClampFraction(value);
}

void ScrollBar::Draw(const WidgetFrame& frame, UiDrawList& out) const {
    const UiBox& box = frame.box;
    out.Add(UiFill{box, {glm::vec3(color_) * kTrackShade, color_.a * 0.6f}});
    // The handle runs along the longer side: top to bottom, or left to right.
    const int axis = box.size.y > box.size.x ? 1 : 0;
    UiBox handle = box;
    handle.size[axis] = box.size[axis] * kHandleShare;
    handle.min[axis] += (box.size[axis] - handle.size[axis]) * ClampFraction(value_);
    out.Add(UiFill{handle, color_});
}

}  // namespace engine
