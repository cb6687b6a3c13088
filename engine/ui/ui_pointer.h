#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layout.h"

namespace engine {

class CanvasLayout;
class GameObject;
class World;

// Routes the primary pointer (mouse or first touch) to the widgets under it. A press goes to
// the topmost widget that catches the pointer (one with an Image or a Button); when that widget
// or an ancestor has a Button, the button's pointer-down fires, and the release fires its click
// only if it comes back over the same button. A UiOverlay service, when there is one, hears the
// pointer first: what it catches never reaches the widgets beneath.
class UiPointer {
public:
    // Pointer positions are in screen pixels of a screen of `screen` pixels.
    void Moved(const World& world, glm::vec2 pointer, glm::ivec2 screen);
    void Pressed(World& world, glm::vec2 pointer, glm::ivec2 screen);
    void Released(World& world, glm::vec2 pointer, glm::ivec2 screen);

    // Whether the pointer was over a widget that catches it when it last moved, went down or up.
    bool IsOverUi() const { return overUi_; }

    // The topmost widget object under a point in canvas units, or null. `order` is the
    // caller's, kept between calls.
    static GameObject* WidgetAt(const World& world, const CanvasLayout& layout, glm::vec2 canvasPoint,
                                WidgetDrawOrder& order);
    // The button that a press at the point reaches, or null.
    static Button* ButtonAt(const World& world, const CanvasLayout& layout, glm::vec2 canvasPoint,
                            WidgetDrawOrder& order);

private:
    struct OverlayPress {
        UiBox box;
        std::function<void()> onClick;
    };

    WidgetDrawOrder order_;
    Ref<Button> pressed_;
    // Kept by value: the overlay is rebuilt every frame, between a press and its release.
    std::optional<OverlayPress> overlayPressed_;
    bool overUi_ = false;
};

}  // namespace engine
