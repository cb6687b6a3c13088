#include "engine/ui/label.h"

#include <algorithm>

namespace engine {

void Label::Describe(ClassInfo<Label>& c) {
    // SetText is also an operation, so a binding can write a label.
    c.Field("text", &Label::text_)
        .Field("color", &Label::color_)
        .Field("fontSize", &Label::fontSize_)
        .Field("alignment", &Label::alignment_)
        .Operation("SetText", &Label::SetText);
}

TextAlignment Label::AlignmentOf(std::string_view name) {
    if (name == "left") return TextAlignment::Left;
    if (name == "right") return TextAlignment::Right;
    return TextAlignment::Center;
}

void Label::Draw(const WidgetFrame& frame, UiDrawList& out) const {
    // Light text usually stands on the scene or a dark panel: a shadow keeps it readable on
    // bright sky and snow alike. Dark text sits on light panels and needs none.
    const float luminance = 0.3f * color_.r + 0.59f * color_.g + 0.11f * color_.b;
    out.Add(UiText{frame.box, text_, std::max(fontSize_, 0.0f) * frame.scale,
                   AlignmentOf(alignment_), color_, luminance > 0.5f});
}

}  // namespace engine
