#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/ui/canvas_layout.h"

namespace engine {

// One rectangle of the overlay in canvas units: a filled box, optionally with a centred line of
// text and an action when it is clicked.
struct OverlayItem {
    UiBox box;
    glm::vec4 color{1.0f};
    std::string text;
    glm::vec4 textColor{1.0f};
    float fontSize = 0.0f;
    std::function<void()> onClick;
};

// What the window draws above every widget of the scene, rebuilt by its owner each frame, and
// the first to hear the pointer: items catch presses in their box, and a modal overlay catches
// them everywhere, so nothing beneath it can be pressed. A service of windowed runs only.
class UiOverlay {
public:
    void Clear();
    void Add(OverlayItem item) { items_.push_back(std::move(item)); }
    void SetModal(bool modal) { modal_ = modal; }

    const std::vector<OverlayItem>& Items() const { return items_; }
    bool Catches(glm::vec2 canvasPoint) const;
    // The topmost item with an action under the point, or null.
    const OverlayItem* ClickableAt(glm::vec2 canvasPoint) const;

private:
    std::vector<OverlayItem> items_;
    bool modal_ = false;
};

}  // namespace engine
