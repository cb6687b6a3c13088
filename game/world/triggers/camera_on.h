#pragma once

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"

namespace game {

// A slow-motion shot: the player driving in switches on the shot's camera at half speed for
// 1.3 seconds of game time, then everything returns to normal speed.
class CameraON : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CameraON>& c) {
        c.Field("CameraOnOff", &CameraON::CameraOnOff)
            .Field("TransparentCar", &CameraON::TransparentCar);
    }

    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef CameraOnOff;
    engine::ObjectRef TransparentCar;

private:
    engine::Sequence Shot();
};

}  // namespace game
