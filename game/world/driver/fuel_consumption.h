#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"
#include "engine/physics/vehicle_follow_camera.h"
#include "engine/ui/progress_bar.h"
#include "game/vehicle/radar_camera_follow.h"

namespace game {

// The engine and tank of a farm vehicle the walker climbs into. Parked, it holds its brakes so
// that the controls the walker uses leave it standing; "StartComsumption" hands it the controls
// and the follow camera (and the minimap), and from then on every kilometre driven burns fuel, shown on its gauge.
// "StopComsumption" parks it again. A tank run dry stops the vehicle and tells the gameplay
// controller the level is out of fuel.
class FuelConsumption : public engine::Component {
public:
    static void Describe(engine::ClassInfo<FuelConsumption>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    void StartComsumption();
    void StopComsumption();

    float Fuel = 30.0f;      // litres in the tank
    float Capacity = 30.0f;  // litres of a full tank, the gauge's full scale
    float LitresPerKm = 6.0f;
    engine::Ref<engine::ProgressBar> Gauge;
    engine::Ref<engine::VehicleFollowCamera> FollowCamera;
    engine::Ref<RadarCameraFollow> Minimap;
    engine::ObjectRef GamePlayController;

private:
    void Park();
    void ShowGauge();

    bool running_ = false;
    bool dry_ = false;
    glm::vec3 last_{0.0f};
};

}  // namespace game
