#pragma once

#include <glm/vec4.hpp>

#include "engine/core/class_info.h"
#include "engine/ui/widget.h"

namespace engine {

// A bar showing how far something has come (loading, fuel, a level's progress).
class ProgressBar : public Widget {
public:
    static void Describe(ClassInfo<ProgressBar>& c);
    ProgressBar() : Widget(kBarLayer) {}

    void Draw(const WidgetFrame& frame, UiDrawList& out) const override;

    float Value() const { return value_; }
    // Kept within [0, 1]; NaN reads as empty.
    void SetValue(float value);
    // The colour of the fill; the track behind it is a dim shade of it.
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }

private:
    float value_ = 0.0f;
    glm::vec4 color_{0.35f, 0.80f, 0.35f, 1.0f};
};

}  // namespace engine
