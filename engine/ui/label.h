#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/class_info.h"

namespace engine {

// A line of text on screen. Until the renderer draws it, the text is what scenarios and tests
// read back to see what the player would see.
class Label : public Component {
public:
    static void Describe(ClassInfo<Label>& c);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }

private:
    std::string text_;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
