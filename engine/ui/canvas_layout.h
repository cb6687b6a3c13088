#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/ui_draw_list.h"

namespace engine {

class GameObject;
class World;

// The canvas for one screen size: the 1280x720 reference scaled uniformly until it fits, and
// widened (or heightened) to the screen's own shape, so anchored widgets follow the edges.
class CanvasLayout {
public:
    static constexpr glm::vec2 kReference{1280.0f, 720.0f};

    explicit CanvasLayout(glm::ivec2 screenPixels);

    float Scale() const { return scale_; }
    // The canvas in reference units.
    glm::vec2 Size() const { return size_; }
    glm::vec2 ToCanvas(glm::vec2 screenPixels) const { return screenPixels / scale_; }
    UiBox ToScreen(const UiBox& canvas) const {
        return {canvas.min * scale_, canvas.size * scale_};
    }

    // The object's rectangle in canvas units, through its UiRect ancestors; none without a UiRect.
    bool BoxOf(const GameObject& object, UiBox& out) const;

private:
    float scale_;
    glm::vec2 size_;
};

// The objects with a UiRect that are active in the hierarchy, in draw order: lowest order first,
// ties in hierarchy order.
std::vector<GameObject*> WidgetsInDrawOrder(const World& world);

}  // namespace engine
