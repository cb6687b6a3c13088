#include "engine/ui/progress_bar.h"

#include "engine/ui/fraction.h"

namespace engine {

namespace {

// The track behind the fill is a dim shade of it.
constexpr float kTrackShade = 0.3f;

}  // namespace

void ProgressBar::Describe(ClassInfo<ProgressBar>& c) {
    c.Field("value", &ProgressBar::value_).Field("color", &ProgressBar::color_);
}

void ProgressBar::SetValue(float value) {
    value_ = ClampFraction(value);
}

void ProgressBar::Draw(const WidgetFrame& frame, UiDrawList& out) const {
    const UiBox& box = frame.box;
    out.Add(UiFill{box, {glm::vec3(color_) * kTrackShade, color_.a * 0.8f}});
    out.Add(UiFill{{box.min, {box.size.x * ClampFraction(value_), box.size.y}}, color_});
}

}  // namespace engine
