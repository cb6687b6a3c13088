#include "engine/ui/label.h"

namespace engine {

void Label::Describe(ClassInfo<Label>& c) {
    // SetText is also an operation, so a binding can write a label.
    c.Field("text", &Label::text_)
        .Field("color", &Label::color_)
        .Field("fontSize", &Label::fontSize_)
        .Field("alignment", &Label::alignment_)
        .Operation("SetText", &Label::SetText);
}

}  // namespace engine
