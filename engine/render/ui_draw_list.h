#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// An axis-aligned rectangle, top-left corner and size.
struct UiBox {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x &&
               point.y < min.y + size.y;
    }
};

enum class TextAlignment { Left, Center, Right };

// A rectangle of one colour.
struct UiFill {
    UiBox box;
    glm::vec4 color{1.0f};
};

// A named sprite stretched over a rectangle and tinted. `shown` is the part of the sprite that
// covers the box, measured from its top-left corner, so a gauge can uncover it bit by bit.
struct UiSprite {
    UiBox box;
    std::string_view sprite;
    glm::vec4 color{1.0f};
    glm::vec2 shown{1.0f};
};

// One line of text, `pixels` high, centred vertically in its box and placed across it by its
// alignment; with `shadow`, a soft dark copy lies just below it, so it reads over any scene.
struct UiText {
    UiBox box;
    std::string_view text;
    float pixels = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
    glm::vec4 color{1.0f};
    bool shadow = false;
};

// A rectangle of one colour with corners `radius` pixels round, drawn smooth at any size and
// aspect; with `shadow`, a soft shadow falls below it as if lit from above.
struct UiPanel {
    UiBox box;
    glm::vec4 color{1.0f};
    float radius = 0.0f;
    bool shadow = false;
};

using UiDrawItem = std::variant<UiFill, UiSprite, UiText, UiPanel>;

// What the interface shows this frame, in framebuffer pixels and in drawing order (later items
// cover earlier ones). The interface fills it; the renderer turns it into one batch. Texts and
// sprite names are views of the widgets and overlay items that drew them, so a list is drawn in
// the frame that filled it, before the world runs again; it keeps its room from frame to frame.
class UiDrawList {
public:
    void Add(UiDrawItem item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    const std::vector<UiDrawItem>& Items() const { return items_; }

private:
    std::vector<UiDrawItem> items_;
};

}  // namespace engine
