#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

class CarAIDriver;
class VehicleController;

// A route for a car-AI driver: while enabled it hands the `vehicle`'s CarAIDriver the points in
// order, passing each within `reachDistance` and stopping at the last (or starting over with
// `loop`). The vehicle needs a VehicleController and a CarAIDriver; without either the route
// waits and writes one trace line. Scenes author routes as plain data beside what they serve (a
// level's way round for the autopilot, a rival's racing line) and switch them on.
class DrivingRoute : public Component {
public:
    static void Describe(ClassInfo<DrivingRoute>& c);

    void SetVehicle(GameObject* vehicle);
    GameObject* Vehicle() const { return vehicle_.Get(); }
    size_t PointCount() const { return points_.size(); }
    // The index of the point being driven to; PointCount() once the last one is reached.
    size_t NextPoint() const { return next_; }
    bool HasFinished() const { return finished_; }

    void OnFrame() override;
    void OnDisable() override;

private:
    CarAIDriver* Driver();

    std::vector<ObjectRef> points_;
    ObjectRef vehicle_;
    float maxSpeedKmh_ = 45.0f;
    float reachDistance_ = 6.0f;
    bool loop_ = false;

    // Asked for every frame: kept while they live and the route's vehicle is theirs, they stay
    // its first of their kind.
    ObjectRef keptFor_;
    Ref<VehicleController> keptController_;
    Ref<CarAIDriver> keptDriver_;

    size_t next_ = 0;
    bool finished_ = false;
    bool toldMissingDriver_ = false;
};

}  // namespace engine
