#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/class_info.h"
#include "engine/physics/rigidbody.h"

namespace game {

// Turns the cabin's steering-wheel model with the steering input: a range that narrows with
// speed, a smoothed approach, and a small restless wander that grows with speed.
class SteeringWheelRotation : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SteeringWheelRotation>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    void SteerWheelControl();

    float angleChangeTimer = 0.0f;
    float steerwheelOffset = 0.0f;
    float lowestSpeedAtSteer = 45.0f;
    float currentSteerAngle = 0.0f;
    float steerWheelRotateFactor = 1.0f;
    float lowSpeedSteerAngle = 32.0f;
    float highSpeedSteerAngle = 1.0f;
    float speed = 0.0f;
    float timer = 0.0f;
    float oldAngle = 0.0f;
    float newAngle = 0.0f;
    float steerWheelAngle = 0.0f;
    engine::ObjectRef steerWheel;
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    bool controlled = true;
    engine::Ref<engine::Rigidbody> RB;
};

}  // namespace game
