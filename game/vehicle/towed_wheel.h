#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/class_info.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

// A wheel the vehicle's physics does not simulate (a trolley's, say): it rolls about the
// vehicle's cross axis at the vehicle's forward speed on its own radius, so it turns with the
// ground as the simulated wheels do.
class TowedWheel : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TowedWheel>& c) {
        c.Field("vehicle", &TowedWheel::vehicle).Field("radius", &TowedWheel::radius);
    }

    void OnFirstFrame() override;
    void OnFrame() override;

    engine::Ref<engine::VehicleController> vehicle;  // none: the nearest one above the wheel
    float radius = 0.5f;

private:
    glm::quat rest_{1, 0, 0, 0};
    float degrees_ = 0;
};

}  // namespace game
