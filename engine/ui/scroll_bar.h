#pragma once

#include <glm/vec4.hpp>

#include "engine/core/class_info.h"
#include "engine/ui/widget.h"

namespace engine {

// The position of a scrolled list, 0 at the start and 1 at the end.
class ScrollBar : public Widget {
public:
    static void Describe(ClassInfo<ScrollBar>& c);
    ScrollBar() : Widget(kScrollLayer) {}

    void Draw(const WidgetFrame& frame, UiDrawList& out) const override;

    float Value() const { return value_; }
    // Kept within [0, 1]; NaN reads as the start.
    void SetValue(float value);
    // The colour of the handle; the track behind it is a dim shade of it.
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }

private:
    float value_ = 0.0f;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
