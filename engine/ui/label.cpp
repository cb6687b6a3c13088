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
    out.Add(UiText{frame.box, text_, std::max(fontSize_, 0.0f) * frame.scale,
                   AlignmentOf(alignment_), color_});
}

}  // namespace engine
