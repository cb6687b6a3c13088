/*
 * Turns the offset to a target into throttle, brake and steering once per frame. The bearing sets
 * the steering, the distance or the bearing sets a wanted speed, and the gap to the current
 * forward speed picks throttle, brake or coasting. Without a target, or once arrived and not
 * passing, the car is held on full brake; disabling the driver releases the controls.
 */
#include "engine/physics/car_ai_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace {

// Steering is full at this many degrees off the nose.
constexpr float kFullLockDegrees = 30.0f;
// A target further off the nose than this is approached at the crawl speed.
constexpr float kSharpTurnDegrees = 60.0f;
constexpr float kCrawlKmh = 8.0f;

}  // namespace

void CarAIDriver::Describe(ClassInfo<CarAIDriver>& c) {
    c.Field("target", &CarAIDriver::target_)
        .Field("maxSpeedKmh", &CarAIDriver::maxSpeedKmh_)
        .Field("stopDistance", &CarAIDriver::stopDistance_)
        .Field("slowDownDistance", &CarAIDriver::slowDownDistance_)
        .Operation("SetTarget", &CarAIDriver::SetTarget);
}

void CarAIDriver::SetTarget(GameObject* target) {
    target_ = target ? target->Ref() : ObjectRef();
}

VehicleController* CarAIDriver::Vehicle() {
    if (VehicleController* kept = vehicle_.Get()) return kept;
    VehicleController* found = Owner().GetComponent<VehicleController>();
    vehicle_ = MakeRef(found);
    return found;
}

void CarAIDriver::OnFrame() {
    VehicleController* vehicle = Vehicle();
    if (!vehicle) return;
    const GameObject* target = target_.Get();
    if (!target) {
        // Cleared so that HasArrived() does not go on answering for a target that is gone.
        arrived_ = false;
        vehicle->SetControls(0.0f, 1.0f, 0.0f);
        return;
    }
    const glm::vec3 offset = target->Position() - Owner().Position();
    const float distance = glm::length(glm::vec2(offset.x, offset.z));
    // In the car's own axes +Z is the nose, so the bearing is 0 straight ahead and 90 for a target
    // directly to the right.
    const glm::vec3 local = glm::inverse(Owner().Rotation()) * offset;
    const float bearing = glm::degrees(std::atan2(local.x, local.z));  // positive: to the right
    arrived_ = distance <= stopDistance_;
    if (arrived_ && !passing_) {
        vehicle->SetControls(0.0f, 1.0f, 0.0f);
        return;
    }
    const float steer = std::clamp(bearing / kFullLockDegrees, -1.0f, 1.0f);
    // Passing through, the turn sets the pace: full speed straight on, a third of it at a right angle.
    const float approach =
        passing_ ? std::clamp(1.0f - std::abs(bearing) / 135.0f, 0.33f, 1.0f)
                 : std::clamp((distance - stopDistance_) / std::max(slowDownDistance_, 0.001f), 0.0f, 1.0f);
    // With the default settings, 13 away while stopping gives (13 - 3) / 20 = 0.5, so 25 km/h; the
    // crawl speed is the floor, as the factor falls to 0 at stopDistance and the car would fade
    // out before it.
    float wanted = std::max(maxSpeedKmh_ * approach, kCrawlKmh);
    if (std::abs(bearing) > kSharpTurnDegrees) wanted = std::min(wanted, kCrawlKmh);
    const float speed = vehicle->ForwardSpeedKmh();
    // From the wanted speed up to 5 km/h above it the car coasts, which keeps it from flicking
    // between throttle and brake. At 22 with 25 wanted, the throttle is 3 / 5 = 0.6.
    if (speed < wanted)
        vehicle->SetControls(std::clamp((wanted - speed) / 5.0f, 0.2f, 1.0f), 0.0f, steer);
    else if (speed > wanted + 5.0f)
        vehicle->SetControls(0.0f, std::clamp((speed - wanted) / 20.0f, 0.1f, 1.0f), steer);
    else
        vehicle->SetControls(0.0f, 0.0f, steer);
}

void CarAIDriver::OnDisable() {
    if (VehicleController* vehicle = Vehicle()) vehicle->ReleaseControls();
}

}  // namespace engine
