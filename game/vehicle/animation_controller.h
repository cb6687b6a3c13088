#pragma once

#include "engine/core/class_info.h"

namespace game {

// Sets its animator's "Direction" to backwards when the scene starts.
class AnimationController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AnimationController>& c) {
        c.Operation("ReverseAnimation", &AnimationController::ReverseAnimation);
    }

    void OnFirstFrame() override;
    void ReverseAnimation() {}
};

}  // namespace game
