/*
 * Charges a driven vehicle for the ground it covers and holds it on its brakes otherwise. Starting
 * and stopping flip `running_`, and each frame between them burns fuel for the distance since
 * `last_`. Once the tank is empty `dry_` stays set, so the vehicle can still be entered but keeps
 * its brakes on.
 */
#include "game/world/driver/fuel_consumption.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "game/core/message_names.h"

namespace game {

void FuelConsumption::Describe(engine::ClassInfo<FuelConsumption>& c) {
    using F = FuelConsumption;
    c.Field("Fuel", &F::Fuel)
        .Field("Capacity", &F::Capacity)
        .Field("LitresPerKm", &F::LitresPerKm)
        .Field("Gauge", &F::Gauge)
        .Field("FollowCamera", &F::FollowCamera)
        .Field("Minimap", &F::Minimap)
        .Field("GamePlayController", &F::GamePlayController)
        .Operation("StartComsumption", &F::StartComsumption)
        .Operation("StopComsumption", &F::StopComsumption);
}

void FuelConsumption::OnFirstFrame() {
    // A start message may come before the first frame; parking then would take back the controls
    // it released.
    if (!running_) Park();
    ShowGauge();
}

void FuelConsumption::Park() {
    if (auto* vehicle = Owner().GetComponent<engine::VehicleController>()) vehicle->SetControls(0, 1, 0);
}

void FuelConsumption::ShowGauge() {
    if (Gauge && Capacity > 0) Gauge->SetValue(std::clamp(Fuel / Capacity, 0.0f, 1.0f));
}

void FuelConsumption::StartComsumption() {
    running_ = true;
    // Measuring starts here, so movement while parked costs no fuel.
    last_ = Owner().Position();
    if (FollowCamera) FollowCamera->SetTarget(&Owner());
    if (Minimap) Minimap->target = Owner().Ref();
    if (dry_) return;
    if (auto* vehicle = Owner().GetComponent<engine::VehicleController>()) vehicle->ReleaseControls();
}

void FuelConsumption::StopComsumption() {
    running_ = false;
    Park();
}

void FuelConsumption::OnFrame() {
    if (!running_ || dry_) return;
    const glm::vec3 now = Owner().Position();
    glm::vec3 moved = now - last_;
    // Height is left out, so climbing or falling burns nothing by itself.
    moved.y = 0;
    last_ = now;
    // Takes a unit as a metre: 500 units at 6 litres per km burn 3 litres.
    Fuel = std::max(0.0f, Fuel - glm::length(moved) / 1000.0f * LitresPerKm);
    ShowGauge();
    if (Fuel > 0) return;
    // The check at the top now returns early, so the message goes out once.
    dry_ = true;
    Park();
    Log().Write("FuelConsumption: " + Owner().Name() + " ran out of fuel");
    if (GamePlayController) GamePlayController->SendMessage(messages::kOutOfFuel);
}

}  // namespace game
