#pragma once

#include "engine/core/class_info.h"
#include "game/vehicle/radar_camera_follow.h"

namespace game {

// For a level played on foot and in the level's own vehicles: the vehicle the player chose,
// kept by the gameplay controller at the level's start, waits there with its brakes on, so that
// the controls that walk the driver do not drive it away. The minimap, which the kept vehicle
// took when it woke, follows `Walker` instead.
class ParkChosenVehicle : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ParkChosenVehicle>& c);

    void OnFirstFrame() override;

    engine::Ref<RadarCameraFollow> Minimap;
    engine::ObjectRef Walker;
};

}  // namespace game
