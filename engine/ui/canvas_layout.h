#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/screen_frame.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class GameObject;
class World;

// The canvas for one screen size (see ScreenFrame: the reference scaled to fit the picture and
// widened to its shape, inside the bars of a narrow screen) and the widgets' places on it.
class CanvasLayout {
public:
    static constexpr glm::vec2 kReference = ScreenFrame::kReference;

    explicit CanvasLayout(glm::ivec2 screenPixels) : frame_(screenPixels) {}

    float Scale() const { return frame_.CanvasScale(); }
    // The canvas in reference units.
    glm::vec2 Size() const { return frame_.CanvasSize(); }
    glm::vec2 ToCanvas(glm::vec2 screenPixels) const { return frame_.ToCanvas(screenPixels); }
    UiBox ToScreen(const UiBox& canvas) const {
        return {frame_.ToScreen(canvas.min), canvas.size * Scale()};
    }

    // The object's rectangle in canvas units, through its UiRect ancestors; none without a UiRect.
    bool BoxOf(const GameObject& object, UiBox& out) const;

private:
    ScreenFrame frame_;
};

// The objects with a UiRect that are active in the hierarchy, in draw order: lowest order first,
// ties in hierarchy order. The interface and the pointer ask every frame, so the lists are kept
// from one call to the next.
class WidgetDrawOrder {
public:
    const std::vector<GameObject*>& Of(const World& world);

private:
    struct Entry {
        int32_t order;
        uint32_t position;  // in the hierarchy walk, which breaks ties
        GameObject* object;
    };
    std::vector<Entry> entries_;
    std::vector<GameObject*> widgets_;
};

}  // namespace engine
