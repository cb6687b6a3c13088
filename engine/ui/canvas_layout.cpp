/*
 * Resolves widget rectangles on the canvas and sorts widgets for drawing. BoxOf recurses up
 * through the ancestors that carry a UiRect, ending at the whole canvas; WidgetDrawOrder::Of
 * gathers, sorts and copies out object pointers, using buffers it keeps between calls.
 */
#include "engine/ui/canvas_layout.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine {

bool CanvasLayout::BoxOf(const GameObject& object, UiBox& out) const {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (rect == nullptr) return false;
    UiBox parent{{0.0f, 0.0f}, Size()};
    // Ancestors without a UiRect are skipped; the nearest one with a UiRect sets the parent box.
    for (const GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        if (up->GetComponent<UiRect>() != nullptr) {
            BoxOf(*up, parent);
            break;
        }
    }
    if (rect->stretch) {
        out = parent;
        return true;
    }
    const glm::vec2 size = glm::max(rect->size, glm::vec2(0.0f));
    // Across a parent 200 wide starting at 0, anchor 0.5 and position 10 put the pivot at 110;
    // with pivot 0.5 and width 40 the box starts at 90.
    const glm::vec2 pivotAt = parent.min + rect->anchor * parent.size + rect->position;
    out = {pivotAt - rect->pivot * size, size};
    return true;
}

const std::vector<GameObject*>& WidgetDrawOrder::Of(const World& world) {
    entries_.clear();
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
        if (const UiRect* rect = object.GetComponent<UiRect>())
            entries_.push_back({rect->order, static_cast<uint32_t>(entries_.size()), &object});
    });
    // The walk's position makes every key distinct, so this sort is stable without the buffer
    // a stable sort would allocate.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.position < b.position;
    });
    // The next call overwrites this list, so callers must not hold the returned reference across
    // calls.
    widgets_.clear();
    for (const Entry& entry : entries_) widgets_.push_back(entry.object);
    return widgets_;
}

}  // namespace engine
