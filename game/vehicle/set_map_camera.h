#pragma once

#include "engine/core/class_info.h"
#include "game/vehicle/radar_camera_follow.h"

namespace game {

// On each player vehicle: whichever vehicle was enabled last is the one the minimap follows.
class setMapCamera : public engine::Component {
public:
    static void Describe(engine::ClassInfo<setMapCamera>& c) {
        c.Field("vdynCameraFollow", &setMapCamera::vdynCameraFollow);
    }

    void OnEnable() override {
        if (vdynCameraFollow) vdynCameraFollow->target = Owner().Ref();
    }

    engine::Ref<RadarCameraFollow> vdynCameraFollow;
};

}  // namespace game
