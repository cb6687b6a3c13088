#pragma once

#include <cstdint>

#include "engine/core/class_info.h"

namespace engine {

// What a collider's ground is like under a vehicle's wheels: how much of the tyres' grip it
// gives and how much it holds a rolling wheel back. Ground without one is plain road.
class Surface : public Component {
public:
    static void Describe(ClassInfo<Surface>& c);

    float Grip() const { return grip_; }
    float RollingResistance() const { return rollingResistance_; }

    void OnCreate() override;
    void OnDestroy() override;
    // Counts the Surfaces made and destroyed: "this object has none" holds while it stays the same.
    static uint64_t Generation();

private:
    float grip_ = 1.0f;               // times the wheel's own friction
    float rollingResistance_ = 0.0f;  // added to the vehicle's own, times its weight
};

}  // namespace engine
