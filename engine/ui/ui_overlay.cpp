/*
 * Tests canvas points against the overlay's items; the modal flag affects Catches alone.
 */
#include "engine/ui/ui_overlay.h"

namespace engine {

void UiOverlay::Clear() {
    items_.clear();
    modal_ = false;
}

bool UiOverlay::Catches(glm::vec2 canvasPoint) const {
    if (modal_) return true;
    for (const OverlayItem& item : items_)
        if (item.box.Contains(canvasPoint)) return true;
    return false;
}

const OverlayItem* UiOverlay::ClickableAt(glm::vec2 canvasPoint) const {
    // Later items draw over earlier ones, so the search runs backwards; items without an action
    // are passed over.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->onClick && it->box.Contains(canvasPoint)) return &*it;
    return nullptr;
}

}  // namespace engine
