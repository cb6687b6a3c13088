#include "engine/ui/canvas_layout.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine {

bool CanvasLayout::BoxOf(const GameObject& object, UiBox& out) const {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (rect == nullptr) return false;
    UiBox parent{{0.0f, 0.0f}, Size()};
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
    const glm::vec2 pivotAt = parent.min + rect->anchor * parent.size + rect->position;
    out = {pivotAt - rect->pivot * size, size};
    return true;
}

std::vector<GameObject*> WidgetsInDrawOrder(const World& world) {
    std::vector<GameObject*> widgets;
    world.ForEachObject([&](GameObject& object) {
        if (object.ActiveInHierarchy() && !object.IsBeingDestroyed() &&
            object.GetComponent<UiRect>() != nullptr)
            widgets.push_back(&object);
    });
    std::stable_sort(widgets.begin(), widgets.end(), [](const GameObject* a, const GameObject* b) {
        return a->GetComponent<UiRect>()->order < b->GetComponent<UiRect>()->order;
    });
    return widgets;
}

}  // namespace engine
