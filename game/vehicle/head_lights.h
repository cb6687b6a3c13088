#pragma once

#include "engine/core/class_info.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

// The headlight switch's hook: it finds the vehicle it belongs to and says so.
class HeadLights : public engine::Component {
public:
    static void Describe(engine::ClassInfo<HeadLights>& c) {
        c.Field("vdyn", &HeadLights::vdyn).Operation("lightIsOn", &HeadLights::lightIsOn);
    }

    void lightIsOn();

    engine::Ref<engine::VehicleController> vdyn;
};

}  // namespace game
