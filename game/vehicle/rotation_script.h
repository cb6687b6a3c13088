#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/world.h"

namespace game {

// Spins a set of wheel models by a fixed step each frame: the look follows the frame rate,
// which is what the menu's display stands want.
class RotationScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<RotationScript>& c) {
        c.Field("Wheels", &RotationScript::Wheels);
    }

    void OnFrame() override {
        constexpr float kDegreesPerFrame = 200.0f;
        for (const engine::ObjectRef& wheel : Wheels)
            if (wheel) wheel->Rotate({kDegreesPerFrame, 0.0f, 0.0f});
    }

    std::vector<engine::ObjectRef> Wheels;
};

}  // namespace game
