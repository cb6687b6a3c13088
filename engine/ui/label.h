#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/core/class_info.h"
#include "engine/ui/widget.h"

namespace engine {

// A line of text on screen, drawn in its object's UiRect: centred vertically, placed
// horizontally by its alignment ("left", "center" or "right"; anything else centres), sized in
// reference-canvas units. The text is also what scenarios and tests read back to see what the
// player would see.
class Label : public Widget {
public:
    static void Describe(ClassInfo<Label>& c);
    Label() : Widget(kTextLayer) {}

    void Draw(const WidgetFrame& frame, UiDrawList& out) const override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    const std::string& Alignment() const { return alignment_; }
    // "left", "right", and anything else centred.
    static TextAlignment AlignmentOf(std::string_view name);

private:
    std::string text_;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize_ = 32.0f;
    std::string alignment_ = "center";
};

}  // namespace engine
