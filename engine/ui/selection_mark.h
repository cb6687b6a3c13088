#pragma once

#include <glm/vec2.hpp>

#include "engine/core/class_info.h"

namespace engine {

class GameObject;

// A frame that shows which of a row of buttons was picked last: `Mark` with a sibling widget
// puts this object's rectangle over it, `margin` larger on every side, and shows it. Listed
// before the buttons it draws under them, so it reads as a glowing border round the one picked.
class SelectionMark : public Component {
public:
    static void Describe(ClassInfo<SelectionMark>& c);

    void Mark(GameObject* picked);

private:
    glm::vec2 margin_{6.0f, 6.0f};
};

}  // namespace engine
