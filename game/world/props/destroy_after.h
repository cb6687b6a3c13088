#pragma once

#include "engine/core/class_info.h"

namespace game {

// Removes its object once `destroyTime` seconds of frame time have added up.
class destroyAfter : public engine::Component {
public:
    static void Describe(engine::ClassInfo<destroyAfter>& c) {
        c.Field("destroyTime", &destroyAfter::destroyTime).Field("timer", &destroyAfter::timer);
    }

    void OnFrame() override;

    float destroyTime = 5.0f;
    float timer = 0.0f;
};

}  // namespace game
