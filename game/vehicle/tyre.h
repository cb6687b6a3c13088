#pragma once

#include "engine/core/class_info.h"
#include "engine/core/world.h"

namespace game {

// Spins a tyre model steadily, moving or not.
class Tyre : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Tyre>& c) { c.Field("Tire", &Tyre::Tire); }

    void OnFrame() override {
        constexpr float kDegreesPerSecond = 90.0f * 0.8f;
        if (Tire) Tire->Rotate({kDegreesPerSecond * Time().DeltaTime(), 0.0f, 0.0f});
    }

    engine::ObjectRef Tire;
};

}  // namespace game
