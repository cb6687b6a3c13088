/*
 * Turns the steering input into an angle for the wheel model. OnFirstFrame keeps the model's
 * placed rotation; SteerWheelControl then works out the speed first, because both the wander and
 * the steering range depend on it, and eases the shown angle toward the target they give. oldAngle
 * carries that angle from one run to the next.
 */
#include "game/vehicle/steering_wheel_rotation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/vehicle/angles.h"

namespace game {

void SteeringWheelRotation::Describe(engine::ClassInfo<SteeringWheelRotation>& c) {
    c.Field("angleChangeTimer", &SteeringWheelRotation::angleChangeTimer)
        .Field("steerwheelOffset", &SteeringWheelRotation::steerwheelOffset)
        .Field("lowestSpeedAtSteer", &SteeringWheelRotation::lowestSpeedAtSteer)
        .Field("currentSteerAngle", &SteeringWheelRotation::currentSteerAngle)
        .Field("steerWheelRotateFactor", &SteeringWheelRotation::steerWheelRotateFactor)
        .Field("lowSpeedSteerAngle", &SteeringWheelRotation::lowSpeedSteerAngle)
        .Field("highSpeedSteerAngle", &SteeringWheelRotation::highSpeedSteerAngle)
        .Field("speed", &SteeringWheelRotation::speed)
        .Field("timer", &SteeringWheelRotation::timer)
        .Field("oldAngle", &SteeringWheelRotation::oldAngle)
        .Field("newAngle", &SteeringWheelRotation::newAngle)
        .Field("steerWheelAngle", &SteeringWheelRotation::steerWheelAngle)
        .Field("steerWheel", &SteeringWheelRotation::steerWheel)
        .Field("controlled", &SteeringWheelRotation::controlled)
        .Field("RB", &SteeringWheelRotation::RB)
        .Operation("SteerWheelControl", &SteeringWheelRotation::SteerWheelControl);
}

void SteeringWheelRotation::OnFirstFrame() {
    // Each later turn is applied on top of this rotation, so the angles do not pile up in the
    // model.
    if (steerWheel) rot = steerWheel->LocalRotation();
}

void SteeringWheelRotation::OnFrame() {
    if (controlled) SteerWheelControl();
}

void SteeringWheelRotation::SteerWheelControl() {
    const float dt = Time().DeltaTime();
    speed = RB ? glm::length(RB->Velocity()) * 3.6f : 0.0f;
    // A new wander is drawn once the timer falls below zero, and lasts roughly 0.2 to 1 second. At
    // 50 km/h it lies within 20 degrees either way.
    if (angleChangeTimer < 0.0f) {
        steerwheelOffset = Rng().Range(-0.4f, 0.4f) * speed;
        angleChangeTimer += Rng().Range(0.2f, 1.0f);
    }
    // The speed goes back to metres per second here. With the defaults the range is 32 degrees at
    // rest, 16.5 at 22.5 m/s and 1 from 45 m/s up.
    const float range = lowSpeedSteerAngle + (highSpeedSteerAngle - lowSpeedSteerAngle) *
                                                 Clamp01(speed / 3.6f / lowestSpeedAtSteer);
    const engine::Input* input = GetWorld().Service<engine::Input>();
    currentSteerAngle = (input ? input->Axis("Horizontal") : 0.0f) * range;
    timer += dt * steerWheelRotateFactor;
    // Full input at rest asks for 32 * 10 = 320 degrees, before the wander.
    const float target = currentSteerAngle * 10.0f + steerwheelOffset;
    // The timer is zeroed at the end of each run, so it holds one frame's share: at a factor of 1,
    // a 0.02 second frame closes 2 percent of the gap.
    const float shown = oldAngle + (target - oldAngle) * Clamp01(timer);
    newAngle = steerWheelAngle = shown;
    if (steerWheel)
        steerWheel->SetLocalRotation(
            rot * glm::angleAxis(glm::radians(shown), glm::vec3(0.0f, 1.0f, 0.0f)));
    oldAngle = shown;
    timer = 0.0f;
    angleChangeTimer -= dt;
}

}  // namespace game
