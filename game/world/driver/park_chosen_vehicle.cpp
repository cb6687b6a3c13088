/*
 * Puts the brakes on the chosen vehicle once, on the first frame, and turns the minimap to the
 * walker. It reads the vehicle from the gameplay controller's `SelectedRickShaw`, which has to be
 * filled by then.
 */
#include "game/world/driver/park_chosen_vehicle.h"

#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/truck_game_play.h"

namespace game {

void ParkChosenVehicle::Describe(engine::ClassInfo<ParkChosenVehicle>& c) {
    c.Field("Minimap", &ParkChosenVehicle::Minimap).Field("Walker", &ParkChosenVehicle::Walker);
}

// The controller keeps the chosen vehicle in its own first frame, before this one.
void ParkChosenVehicle::OnFirstFrame() {
    if (Minimap && Walker) Minimap->target = Walker;
    auto* controller = GetWorld().FindComponent<TruckGamePlay>();
    engine::GameObject* chosen = controller ? controller->SelectedRickShaw.Get() : nullptr;
    auto* vehicle = chosen ? chosen->GetComponent<engine::VehicleController>() : nullptr;
    // A level without a controller, a chosen vehicle or a VehicleController on it ends here, with
    // the minimap already switched.
    if (!vehicle) {
        Log().Write("ParkChosenVehicle: no chosen vehicle to park");
        return;
    }
    vehicle->SetControls(0, 1, 0);
    Log().Write("ParkChosenVehicle: " + chosen->Name() + " waits with its brakes on");
}

}  // namespace game
