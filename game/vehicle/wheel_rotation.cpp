/*
 * Turns its object 720 degrees a second, scaled by frame time, once the found vehicle reaches 1
 * km/h; with none found it stays still.
 */
#include "game/vehicle/wheel_rotation.h"

#include "engine/core/world.h"

namespace game {

void WheelRotation::OnFirstFrame() {
    Speed = engine::MakeRef(GetWorld().FindComponent<engine::VehicleController>());
}

void WheelRotation::OnFrame() {
    constexpr float kDegreesPerSecond = 360.0f * 2.0f;
    constexpr float kMovingKmh = 1.0f;
    if (Speed && Speed->SpeedKmh() >= kMovingKmh)
        Owner().Rotate({kDegreesPerSecond * Time().DeltaTime(), 0.0f, 0.0f});
}

}  // namespace game
