#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/class_info.h"

namespace engine {

// Where a widget sits on the canvas, in units of the 1280 by 720 reference screen, with y
// growing downwards. The anchor is a point of the parent's rectangle (0,0 its top-left, 1,1 its
// bottom-right); the widget's pivot (a point of its own rectangle, same convention) sits
// `position` away from it. A stretched rectangle covers its parent instead. The parent is the
// nearest ancestor with a UiRect, or the whole canvas.
class UiRect : public Component {
public:
    static void Describe(ClassInfo<UiRect>& c);

    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    bool stretch = false;
    // Higher orders draw over lower ones and get the pointer first; equal orders keep
    // hierarchy order, parents under their children.
    int32_t order = 0;
};

}  // namespace engine
