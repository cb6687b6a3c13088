#pragma once

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

class VehicleController;

// Drives the VehicleController of its object toward a target: steers at it, keeps to a speed
// that falls as the target nears or lies off to the side, and brakes to a stop beside it.
class CarAIDriver : public Component {
public:
    static void Describe(ClassInfo<CarAIDriver>& c);

    void SetTarget(GameObject* target);
    GameObject* Target() const { return target_.Get(); }
    // A target to drive through rather than stop at: no slowing for the arrival, only for the
    // turn toward it. Routes pass their points and stop at the last one.
    void SetPassing(bool passing) { passing_ = passing; }
    void SetMaxSpeedKmh(float kmh) { maxSpeedKmh_ = kmh; }
    // Within stopDistance of the target (on the ground plane).
    bool HasArrived() const { return arrived_; }

    void OnFrame() override;
    void OnDisable() override;

private:
    VehicleController* Vehicle();

    ObjectRef target_;
    // Every frame asks for it: kept while it lives, it stays its object's first.
    Ref<VehicleController> vehicle_;
    float maxSpeedKmh_ = 50.0f;
    float stopDistance_ = 3.0f;
    float slowDownDistance_ = 20.0f;
    bool passing_ = false;
    bool arrived_ = false;
};

}  // namespace engine
