/*
 * Turns screen positions of the primary pointer into canvas points and decides what they hit: the
 * overlay first, then the widgets from the front backwards. Pressed remembers either an overlay
 * click or a button, not both, and Released takes that memory and finishes it. Moved, Pressed and
 * Released also refresh overUi_, which IsOverUi reports.
 */
#include "engine/ui/ui_pointer.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_overlay.h"

namespace engine {

namespace {

// A disabled Image or Button does not count, so the pointer passes through it to what lies behind.
bool CatchesPointer(const GameObject& object) {
    const Component* image = object.GetComponent<Image>();
    const Component* button = object.GetComponent<Button>();
    return (image != nullptr && image->IsEnabled()) || (button != nullptr && button->IsEnabled());
}

bool OverlayCatches(const World& world, glm::vec2 canvasPoint) {
    const UiOverlay* overlay = world.Service<UiOverlay>();
    return overlay != nullptr && overlay->Catches(canvasPoint);
}

}  // namespace

GameObject* UiPointer::WidgetAt(const World& world, const CanvasLayout& layout, glm::vec2 canvasPoint,
                                WidgetDrawOrder& order) {
    const std::vector<GameObject*>& widgets = order.Of(world);
    // Draw order runs back to front, so the reverse walk meets the topmost widget first.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        UiBox box;
        if (CatchesPointer(**it) && layout.BoxOf(**it, box) && box.Contains(canvasPoint))
            return *it;
    }
    return nullptr;
}

Button* UiPointer::ButtonAt(const World& world, const CanvasLayout& layout, glm::vec2 canvasPoint,
                            WidgetDrawOrder& order) {
    // An Image inside a button catches the press itself; climbing the parents finds the button it
    // belongs to.
    for (GameObject* object = WidgetAt(world, layout, canvasPoint, order); object != nullptr;
         object = object->Parent())
        if (Button* button = object->GetComponent<Button>()) return button;
    return nullptr;
}

void UiPointer::Moved(const World& world, glm::vec2 pointer, glm::ivec2 screen) {
    const CanvasLayout layout(screen);
    const glm::vec2 at = layout.ToCanvas(pointer);
    overUi_ = OverlayCatches(world, at) || WidgetAt(world, layout, at, order_) != nullptr;
}

void UiPointer::Pressed(World& world, glm::vec2 pointer, glm::ivec2 screen) {
    const CanvasLayout layout(screen);
    const glm::vec2 at = layout.ToCanvas(pointer);
    // Drops what an earlier press left, so a press whose release never came cannot click later.
    pressed_ = {};
    overlayPressed_.reset();
    if (OverlayCatches(world, at)) {
        overUi_ = true;
        if (const OverlayItem* item = world.Service<UiOverlay>()->ClickableAt(at))
            overlayPressed_ = OverlayPress{item->box, item->onClick};
        return;
    }
    overUi_ = WidgetAt(world, layout, at, order_) != nullptr;
    Button* button = ButtonAt(world, layout, at, order_);
    if (button == nullptr) return;
    // Taken before the bindings run: they may free the button, and the reference knows.
    Ref<Button> pressed = MakeRef(button);
    if (button->PointerDown()) pressed_ = pressed;
}

void UiPointer::Released(World& world, glm::vec2 pointer, glm::ivec2 screen) {
    const CanvasLayout layout(screen);
    const glm::vec2 at = layout.ToCanvas(pointer);
    const bool overOverlay = OverlayCatches(world, at);
    overUi_ = overOverlay || WidgetAt(world, layout, at, order_) != nullptr;
    // The press is moved out before onClick runs, so one press clicks at most once.
    if (std::optional<OverlayPress> press = std::exchange(overlayPressed_, std::nullopt)) {
        if (press->box.Contains(at)) press->onClick();
        return;
    }
    Button* pressed = pressed_.Get();
    pressed_ = {};
    if (pressed == nullptr) return;
    // PointerUp is called even for a release elsewhere, with false as the argument; an overlay
    // that now covers the point gives false too.
    pressed->PointerUp(!overOverlay && ButtonAt(world, layout, at, order_) == pressed);
}

}  // namespace engine
