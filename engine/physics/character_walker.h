#pragma once

#include "engine/core/class_info.h"

namespace engine {

// Walks its object from the input axes, as a person on foot: "Vertical" forward and back,
// "Horizontal" turns. It keeps to the ground (the static colliders below it) and stops short of
// solid colliders in its way.
class CharacterWalker : public Component {
public:
    static void Describe(ClassInfo<CharacterWalker>& c);

    void OnFrame() override;

private:
    float speed_ = 2.5f;
    float turnSpeed_ = 120.0f;
    float radius_ = 0.35f;
};

}  // namespace engine
