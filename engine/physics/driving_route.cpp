/*
 * Feeds a car-AI driver the route's points one at a time, moving next_ on as the vehicle comes
 * within reach on the ground plane. Each frame it finds the driver, skips points that no longer
 * exist, advances if close enough, then sets speed, passing mode and target. The final point of a
 * route that does not loop is left to the driver, whose reported arrival ends the route.
 */
#include "engine/physics/driving_route.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/car_ai_driver.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

void DrivingRoute::Describe(ClassInfo<DrivingRoute>& c) {
    c.Field("points", &DrivingRoute::points_)
        .Field("vehicle", &DrivingRoute::vehicle_)
        .Field("maxSpeedKmh", &DrivingRoute::maxSpeedKmh_)
        .Field("reachDistance", &DrivingRoute::reachDistance_)
        .Field("loop", &DrivingRoute::loop_)
        .Operation("SetVehicle", &DrivingRoute::SetVehicle);
}

void DrivingRoute::SetVehicle(GameObject* vehicle) {
    // Must run before vehicle_ changes, because Driver() looks through it; the old car then brakes
    // instead of heading on to this route's point.
    if (CarAIDriver* previous = Driver()) previous->SetTarget(nullptr);
    vehicle_ = vehicle ? vehicle->Ref() : ObjectRef();
    toldMissingDriver_ = false;
}

CarAIDriver* DrivingRoute::Driver() {
    GameObject* vehicle = vehicle_.Get();
    if (!vehicle) return nullptr;
    // Reused only while the driver, its controller and the vehicle they were looked up for all
    // still hold. A missing driver is looked up again each frame, so one added later ends the
    // wait.
    if (CarAIDriver* kept = keptDriver_.Get(); kept && keptController_.Get() && keptFor_.Get() == vehicle) return kept;
    VehicleController* controller = vehicle->GetComponent<VehicleController>();
    CarAIDriver* driver = controller ? vehicle->GetComponent<CarAIDriver>() : nullptr;
    keptFor_ = vehicle->Ref();
    keptController_ = MakeRef(controller);
    keptDriver_ = MakeRef(driver);
    return driver;
}

void DrivingRoute::OnFrame() {
    if (finished_ || points_.empty() || !vehicle_.Get()) return;
    CarAIDriver* driver = Driver();
    if (!driver) {
        if (!toldMissingDriver_)
            GetWorld().Log().Write("route " + Owner().Name() + ": " + vehicle_.Get()->Name() +
                                   " has no vehicle controller with a car-AI driver; waiting");
        toldMissingDriver_ = true;
        return;
    }
    // Points that are gone (a level group trimmed away) are skipped, not driven to.
    while (next_ < points_.size() && !points_[next_].Get()) ++next_;
    if (next_ >= points_.size()) {
        finished_ = true;
        driver->SetTarget(nullptr);
        return;
    }
    GameObject* target = points_[next_].Get();
    const bool last = next_ + 1 == points_.size() && !loop_;
    const glm::vec3 offset = target->Position() - vehicle_.Get()->Position();
    if (!last && glm::length(glm::vec2(offset.x, offset.z)) <= reachDistance_) {
        // With four points, index 3 is followed by 0 in a loop.
        next_ = loop_ ? (next_ + 1) % points_.size() : next_ + 1;
        target = points_[next_].Get();
        // The driver keeps its old target for this frame; the skipping above moves past the
        // missing point on the next.
        if (!target) return;
    }
    driver->SetMaxSpeedKmh(maxSpeedKmh_);
    driver->SetPassing(!(next_ + 1 == points_.size() && !loop_));
    if (driver->Target() != target) driver->SetTarget(target);
    if (next_ + 1 == points_.size() && !loop_ && driver->HasArrived()) {
        // The driver's target is left set, so the car stays braked at the last point.
        next_ = points_.size();
        finished_ = true;
    }
}

void DrivingRoute::OnDisable() {
    if (CarAIDriver* driver = Driver()) driver->SetTarget(nullptr);
}

}  // namespace engine
