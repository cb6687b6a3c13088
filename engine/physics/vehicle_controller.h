#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

class PhysicsWorld;

// One simulated wheel, in the chassis object's local space: where its suspension is fixed.
struct WheelSpec {
    glm::vec3 connection{0.0f};
    bool front = false;
    float radius = 0.35f;
};

// What the vehicle asks of its wheels for one physics step.
struct VehicleCommand {
    float engineForce = 0;       // newtons per driven (rear) wheel; negative reverses
    float brakeForce = 0;        // newtons per wheel
    float engineBrakeForce = 0;  // newtons per driven wheel, while the throttle is released
    float steerDegrees = 0;      // front wheels; positive turns right
};

// A simulated wheel after a physics step: its centre in the world, whether it touches the
// ground, and how fast its contact slides sideways over it (metres per second).
struct WheelState {
    glm::vec3 center{0.0f};
    bool grounded = false;
    float slideSpeed = 0.0f;
};

// A raycast vehicle on the Rigidbody of its object. Its wheels are laid out where its wheel
// models stand when it is first enabled (front left, front right, rear left, rear right; a slot
// left empty, or two front slots on one model, make a three-wheeler); the models are turned and
// steered to follow the simulated wheels and can be replaced at any time. It drives from the
// "Vertical" and "Horizontal" input axes, or from a driver that has taken its controls.
class VehicleController : public Component {
public:
    static void Describe(ClassInfo<VehicleController>& c);

    // Of the chassis, whatever the direction; and signed along its forward axis.
    float SpeedKmh() const { return speedKmh_; }
    float ForwardSpeedKmh() const { return forwardSpeedKmh_; }
    float MaxSpeedKmh() const { return maxSpeedKmh_; }
    // The throttle of the last physics step (-1 to 1), whoever held it.
    float Throttle() const { return lastThrottle_; }
    // How hard the tyres slide sideways: 0 while every grounded wheel rolls true, 1 from a
    // slide of a few metres per second.
    float Slip() const { return slip_; }
    // Seconds the chassis has lain on its side or roof; it is put back on its wheels once this
    // passes `uprightAfterSeconds`.
    float TippedSeconds() const { return tippedSeconds_; }

    void SetWheelModels(GameObject* frontLeft, GameObject* frontRight, GameObject* rearLeft,
                        GameObject* rearRight);
    std::array<GameObject*, 4> WheelModels() const;

    // A driver's controls (throttle -1 to 1, brake 0 to 1, steer -1 to 1), held until released;
    // while held the input axes are ignored.
    void SetControls(float throttle, float brake, float steer);
    void ReleaseControls() { driven_ = false; }
    bool IsDriven() const { return driven_; }

    void OnEnable() override;
    void OnDisable() override;

    // For the physics world.
    std::vector<WheelSpec> WheelLayout();
    VehicleCommand NextCommand();
    void AfterStep(float seconds, float forwardSpeedKmh, float speedKmh,
                   std::span<const WheelState> wheels, float steerDegrees);
    float WheelRadius() const { return wheelRadius_; }
    // A tractor's small steering wheels roll on a radius of their own; 0 keeps `wheelRadius`.
    float FrontWheelRadius() const { return frontWheelRadius_ > 0 ? frontWheelRadius_ : wheelRadius_; }
    float SuspensionRestLength() const { return suspensionRestLength_; }
    float SuspensionStiffness() const { return suspensionStiffness_; }
    float SuspensionCompression() const { return suspensionCompression_; }
    float SuspensionDamping() const { return suspensionDamping_; }
    float WheelFriction() const { return wheelFriction_; }
    float RollInfluence() const { return rollInfluence_; }
    // Rolling resistance as a share of the vehicle's weight, before the ground's own.
    float RollingResistance() const { return rollingResistance_; }
    // True once, when the physics should stand the tipped chassis back on its wheels.
    bool TakeUprightRequest();
    void ForgetPhysics() { physics_ = nullptr; }

private:
    static constexpr int kSlots = 4;  // front left, front right, rear left, rear right

    ObjectRef& Slot(int slot);
    void RememberRestPose(int slot);

    ObjectRef FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel;
    float engineForce_ = 1200.0f;
    float brakeForce_ = 6000.0f;
    float maxSteerAngle_ = 30.0f;
    float highSpeedSteerAngle_ = 10.0f;
    float maxSpeedKmh_ = 60.0f;
    float engineBraking_ = 450.0f;
    float rollingResistance_ = 0.015f;
    float uprightAfterSeconds_ = 3.0f;
    float wheelRadius_ = 0.35f;
    float frontWheelRadius_ = 0.0f;
    float suspensionRestLength_ = 0.3f;
    float suspensionStiffness_ = 30.0f;
    float suspensionCompression_ = 2.3f;
    float suspensionDamping_ = 4.4f;
    float wheelFriction_ = 2.0f;
    float rollInfluence_ = 0.1f;
    bool useInput_ = true;

    float throttle_ = 0, brake_ = 0, steer_ = 0;
    bool driven_ = false;
    float speedKmh_ = 0, forwardSpeedKmh_ = 0;
    float lastThrottle_ = 0, slip_ = 0;
    float tippedSeconds_ = 0;
    bool uprightRequested_ = false;
    float spinDegrees_ = 0;
    float frontSpinDegrees_ = 0;
    // Which simulated wheel each slot's model follows (-1: none), and the model's rest pose
    // relative to the chassis.
    std::array<int, kSlots> wheelOfSlot_{-1, -1, -1, -1};
    std::array<glm::quat, kSlots> restRotation_{};
    bool laidOut_ = false;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
