#pragma once

#include "engine/core/class_info.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

// Spins a decorative wheel at one fixed rate whenever the scene's first vehicle is moving.
class WheelRotation : public engine::Component {
public:
    static void Describe(engine::ClassInfo<WheelRotation>& c) {
        c.Field("Speed", &WheelRotation::Speed);
    }

    void OnFirstFrame() override;
    void OnFrame() override;

    engine::Ref<engine::VehicleController> Speed;
};

}  // namespace game
