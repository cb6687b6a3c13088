#include "game/vehicle/towed_wheel.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/world.h"

namespace game {

void TowedWheel::OnFirstFrame() {
    rest_ = Owner().LocalRotation();
    for (engine::GameObject* at = Owner().Parent(); at != nullptr && !vehicle; at = at->Parent())
        vehicle = engine::MakeRef(at->GetComponent<engine::VehicleController>());
}

void TowedWheel::OnFrame() {
    if (!vehicle || radius <= 0) return;
    const float metres = vehicle->ForwardSpeedKmh() / 3.6f * Time().DeltaTime();
    degrees_ = std::fmod(degrees_ + glm::degrees(metres / radius), 360.0f);
    // It rolls about the vehicle's cross axis, whatever way the wheel model itself was turned
    // when placed (a mirrored wheel still rolls forward).
    const glm::quat parent = Owner().Parent() ? Owner().Parent()->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 axle = glm::inverse(parent) * (vehicle->Owner().Rotation() * glm::vec3(1, 0, 0));
    Owner().SetLocalRotation(glm::angleAxis(glm::radians(degrees_), axle) * rest_);
}

}  // namespace game
