#pragma once

#include "engine/core/class_info.h"
#include "engine/physics/car_ai_driver.h"

namespace game {

// A pursuer driven by the car-AI driver, aimed every frame at the player's chase point (the
// first child of `jeep`); `ResetPos` puts it back on the scene's reset marker. Left unset,
// `jeep` is the vehicle the level kept (the active object tagged "Player"), since a scene
// offering a whole fleet cannot name the one the player chose.
class PoliceFollowScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PoliceFollowScript>& c);

    void OnFrame() override;
    void ResetPos();

    engine::ObjectRef jeep;
    engine::Ref<engine::CarAIDriver> CarAiScript;
    engine::ObjectRef PoliceCar;
    engine::ObjectRef PoliceCarResetPoint;
};

}  // namespace game
