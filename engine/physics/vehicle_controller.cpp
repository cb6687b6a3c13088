#include "engine/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Below this the vehicle counts as standing: the brake axis reverses instead of braking.
constexpr float kStandingKmh = 1.0f;
// The chassis counts as tipped once its up axis leans further than this from the vertical.
constexpr float kTippedUpY = 0.35f;  // about 70 degrees

}  // namespace

void VehicleController::Describe(ClassInfo<VehicleController>& c) {
    c.Field("FrontLeftWheel", &VehicleController::FrontLeftWheel)
        .Field("FrontRightWheel", &VehicleController::FrontRightWheel)
        .Field("RearLeftWheel", &VehicleController::RearLeftWheel)
        .Field("RearRightWheel", &VehicleController::RearRightWheel)
        .Field("engineForce", &VehicleController::engineForce_)
        .Field("brakeForce", &VehicleController::brakeForce_)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle_)
        .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle_)
        .Field("maxSpeedKmh", &VehicleController::maxSpeedKmh_)
        .Field("engineBraking", &VehicleController::engineBraking_)
        .Field("rollingResistance", &VehicleController::rollingResistance_)
        .Field("uprightAfterSeconds", &VehicleController::uprightAfterSeconds_)
        .Field("wheelRadius", &VehicleController::wheelRadius_)
        .Field("frontWheelRadius", &VehicleController::frontWheelRadius_)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength_)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness_)
        .Field("suspensionCompression", &VehicleController::suspensionCompression_)
        .Field("suspensionDamping", &VehicleController::suspensionDamping_)
        .Field("wheelFriction", &VehicleController::wheelFriction_)
        .Field("rollInfluence", &VehicleController::rollInfluence_)
        .Field("useInput", &VehicleController::useInput_);
}

ObjectRef& VehicleController::Slot(int slot) {
    switch (slot) {
        case 0:
            return FrontLeftWheel;
        case 1:
            return FrontRightWheel;
        case 2:
            return RearLeftWheel;
        default:
            return RearRightWheel;
    }
}

std::array<GameObject*, 4> VehicleController::WheelModels() const {
    return {FrontLeftWheel.Get(), FrontRightWheel.Get(), RearLeftWheel.Get(), RearRightWheel.Get()};
}

void VehicleController::RememberRestPose(int slot) {
    if (GameObject* model = Slot(slot).Get())
        restRotation_[static_cast<size_t>(slot)] =
            glm::inverse(Owner().Rotation()) * model->Rotation();
}

void VehicleController::SetWheelModels(GameObject* frontLeft, GameObject* frontRight,
                                       GameObject* rearLeft, GameObject* rearRight) {
    GameObject* models[kSlots] = {frontLeft, frontRight, rearLeft, rearRight};
    for (int slot = 0; slot < kSlots; ++slot) {
        Slot(slot) = models[slot] ? models[slot]->Ref() : ObjectRef();
        RememberRestPose(slot);
    }
}

void VehicleController::SetControls(float throttle, float brake, float steer) {
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    driven_ = true;
}

void VehicleController::OnEnable() {
    physics_ = GetWorld().Service<PhysicsWorld>();
    if (physics_) physics_->Add(*this);
}

void VehicleController::OnDisable() {
    if (physics_) physics_->Remove(*this);
    physics_ = nullptr;
}

std::vector<WheelSpec> VehicleController::WheelLayout() {
    const std::array<GameObject*, 4> models = WheelModels();
    std::vector<WheelSpec> wheels;
    wheelOfSlot_.fill(-1);
    for (int slot = 0; slot < kSlots; ++slot) {
        GameObject* model = models[static_cast<size_t>(slot)];
        if (!model) continue;
        for (int earlier = 0; earlier < slot; ++earlier)
            if (models[static_cast<size_t>(earlier)] == model)
                wheelOfSlot_[static_cast<size_t>(slot)] =
                    wheelOfSlot_[static_cast<size_t>(earlier)];
        if (wheelOfSlot_[static_cast<size_t>(slot)] >= 0) continue;
        // The suspension hangs the wheel's centre its rest length below where it is fixed.
        const glm::vec3 center = Owner().InverseTransformPoint(model->Position());
        wheelOfSlot_[static_cast<size_t>(slot)] = static_cast<int>(wheels.size());
        const bool front = slot < 2;
        wheels.push_back({center + glm::vec3(0, suspensionRestLength_, 0), front,
                          front ? FrontWheelRadius() : wheelRadius_});
    }
    // An empty slot's model, if one is given later, follows the other wheel on its axle.
    for (int slot = 0; slot < kSlots; ++slot)
        if (wheelOfSlot_[static_cast<size_t>(slot)] < 0)
            wheelOfSlot_[static_cast<size_t>(slot)] = wheelOfSlot_[static_cast<size_t>(slot ^ 1)];
    for (int slot = 0; slot < kSlots; ++slot) RememberRestPose(slot);
    laidOut_ = true;
    return wheels;
}

VehicleCommand VehicleController::NextCommand() {
    float throttle = 0, brake = 0, steer = 0;
    if (driven_) {
        throttle = throttle_;
        brake = brake_;
        steer = steer_;
    } else if (useInput_) {
        const Input* input = GetWorld().Service<Input>();
        const float vertical = input ? std::clamp(input->Axis("Vertical"), -1.0f, 1.0f) : 0.0f;
        steer = input ? std::clamp(input->Axis("Horizontal"), -1.0f, 1.0f) : 0.0f;
        // Pulling against the motion brakes; once standing, it drives that way.
        const bool against = (vertical > 0 && forwardSpeedKmh_ < -kStandingKmh) ||
                             (vertical < 0 && forwardSpeedKmh_ > kStandingKmh);
        if (against)
            brake = std::abs(vertical);
        else
            throttle = vertical;
    }
    VehicleCommand command;
    const bool pastTopSpeed =
        std::abs(forwardSpeedKmh_) >= maxSpeedKmh_ && throttle * forwardSpeedKmh_ > 0;
    command.engineForce = pastTopSpeed ? 0.0f : throttle * engineForce_;
    command.brakeForce = brake * brakeForce_;
    // Off the throttle the engine holds the driven wheels back, as a real drivetrain does.
    if (throttle == 0) command.engineBrakeForce = engineBraking_;
    // The faster the vehicle goes, the less the wheels may turn, so that a full lock at speed
    // is a lane change and not a spin.
    const float pace =
        maxSpeedKmh_ > 0 ? std::clamp(std::abs(forwardSpeedKmh_) / maxSpeedKmh_, 0.0f, 1.0f) : 0.0f;
    command.steerDegrees = steer * (maxSteerAngle_ + (highSpeedSteerAngle_ - maxSteerAngle_) * pace);
    lastThrottle_ = throttle;
    return command;
}

bool VehicleController::TakeUprightRequest() {
    const bool requested = uprightRequested_;
    uprightRequested_ = false;
    return requested;
}

void VehicleController::AfterStep(float seconds, float forwardSpeedKmh, float speedKmh,
                                  std::span<const WheelState> wheels, float steerDegrees) {
    forwardSpeedKmh_ = forwardSpeedKmh;
    speedKmh_ = speedKmh;
    // A tyre creeps a little sideways in any turn; only a real slide counts.
    constexpr float kCreep = 0.5f, kFullSlide = 3.0f;
    float slide = 0;
    for (const WheelState& wheel : wheels)
        if (wheel.grounded) slide = std::max(slide, wheel.slideSpeed);
    slip_ = std::clamp((slide - kCreep) / (kFullSlide - kCreep), 0.0f, 1.0f);
    const bool tipped = (Owner().Rotation() * glm::vec3(0, 1, 0)).y < kTippedUpY;
    tippedSeconds_ = tipped ? tippedSeconds_ + seconds : 0.0f;
    if (tipped && uprightAfterSeconds_ > 0 && tippedSeconds_ >= uprightAfterSeconds_) {
        uprightRequested_ = true;
        tippedSeconds_ = 0;
    }
    // A smaller wheel turns faster over the same ground.
    const auto spun = [&](float degrees, float radius) {
        return radius > 0 ? std::fmod(degrees + glm::degrees(forwardSpeedKmh / 3.6f * seconds / radius), 360.0f)
                          : degrees;
    };
    spinDegrees_ = spun(spinDegrees_, wheelRadius_);
    frontSpinDegrees_ = spun(frontSpinDegrees_, FrontWheelRadius());
    if (!laidOut_) return;
    const glm::quat chassis = Owner().Rotation();
    const glm::quat spin = glm::angleAxis(glm::radians(spinDegrees_), glm::vec3(1, 0, 0));
    const glm::quat frontSpin = glm::angleAxis(glm::radians(frontSpinDegrees_), glm::vec3(1, 0, 0));
    const glm::quat steer = glm::angleAxis(glm::radians(steerDegrees), glm::vec3(0, 1, 0));
    // The models mostly share one parent, whose inverse placement SetPosition and SetRotation
    // would each work out again: worked out once per parent, the numbers are the same.
    const GameObject* placedIn = nullptr;
    glm::mat4 toParent(1.0f);
    glm::quat parentTurnedBack(1.0f, 0.0f, 0.0f, 0.0f);
    for (int slot = 0; slot < kSlots; ++slot) {
        GameObject* model = Slot(slot).Get();
        const int wheel = wheelOfSlot_[static_cast<size_t>(slot)];
        if (!model || wheel < 0 || static_cast<size_t>(wheel) >= wheels.size()) continue;
        const glm::vec3& center = wheels[static_cast<size_t>(wheel)].center;
        const glm::quat turn = slot < 2 ? steer * frontSpin : spin;
        const glm::quat rotation = chassis * turn * restRotation_[static_cast<size_t>(slot)];
        const GameObject* parent = model->Parent();
        if (!parent) {
            model->SetPosition(center);
            model->SetRotation(rotation);
            continue;
        }
        if (parent != placedIn) {
            placedIn = parent;
            toParent = parent->WorldToLocal();
            parentTurnedBack = glm::inverse(parent->Rotation());
        }
        model->SetLocalPosition(glm::vec3(toParent * glm::vec4(center, 1.0f)));
        model->SetLocalRotation(parentTurnedBack * rotation);
        // A model that holds the parent of the next ones moves that parent with it.
        for (const GameObject* o = placedIn; o != nullptr; o = o->Parent())
            if (o == model) placedIn = nullptr;
    }
}

}  // namespace engine
