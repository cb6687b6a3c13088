/*
 * Handles the walker getting in and out of a farm vehicle. A poll once a second keeps a vehicle
 * within reach in `selectedVehicle`, and the enter and leave operations act on that selection.
 * Entering tells the gameplay controller the vehicle's index and the vehicle itself to start, then
 * swaps the on-screen controls and the camera; leaving stops the vehicle and swaps them back.
 * `isDudeDriver` links the two: while it is set the poll leaves the selection alone, so leaving
 * still finds the vehicle that was entered.
 */
#include "game/world/driver/farmer_controller.h"

#include <glm/geometric.hpp>
#include <initializer_list>

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/gameplay/target_helpers.h"

namespace game {

namespace {

// The values are positions in `vehicles`, so the list has to be filled in this order; otherwise
// ShowDriving shows another vehicle's icon, driver and fuel display.
enum Vehicle : int32_t { kTractorTralli = 0, kThresher = 1, kTractor = 2 };

}  // namespace

void FarmerController::Describe(engine::ClassInfo<FarmerController>& c) {
    using F = FarmerController;
    c.Field("vehicles", &F::vehicles)
        .Field("HarvestIcon", &F::HarvestIcon)
        .Field("TractorIcon", &F::TractorIcon)
        .Field("TractorTralliIcon", &F::TractorTralliIcon)
        .Field("TractorTralliMan", &F::TractorTralliMan)
        .Field("HarvestMan", &F::HarvestMan)
        .Field("TractorMan", &F::TractorMan)
        .Field("TractorFuel", &F::TractorFuel)
        .Field("ThresherFuel", &F::ThresherFuel)
        .Field("TractorTralliFuel", &F::TractorTralliFuel)
        .Field("selectedVehicle", &F::selectedVehicle)
        .Field("Maincamera", &F::Maincamera)
        .Field("Dude", &F::Dude)
        .Field("minDistanceFromVehicle", &F::minDistanceFromVehicle)
        .Field("SelectButton", &F::SelectButton)
        .Field("DisSelectButton", &F::DisSelectButton)
        .Field("GamePlayController", &F::GamePlayController)
        .Field("DriveController", &F::DriveController)
        .Field("JoyStick", &F::JoyStick)
        .Field("isTractorTralli", &F::isTractorTralli)
        .Field("isTractor", &F::isTractor)
        .Field("isThresher", &F::isThresher)
        .Field("isDudeDriver", &F::isDudeDriver)
        .Operation("VehicleSelection", &F::VehicleSelection)
        .Operation("VehicleDisSelection", &F::VehicleDisSelection)
        .Operation("VehicleUpdate", &F::VehicleUpdate)
        .Operation("CalculateDistance", &F::CalculateDistance)
        .Operation("Init", &F::Init);
}

void FarmerController::OnFirstFrame() {
    isTractorTralli = isTractor = isThresher = false;
    for (const engine::ObjectRef* shown :
         {&HarvestIcon, &TractorIcon, &TractorTralliIcon, &TractorTralliMan, &HarvestMan,
          &TractorMan, &TractorFuel, &ThresherFuel, &TractorTralliFuel})
        SetActiveIfSet(*shown, false);
    // The controller receives a reference to this component's own object as the player's starting
    // place.
    if (GamePlayController)
        GamePlayController->SendMessage(messages::kInitPlayerPosition,
                                        engine::Value(Owner().Ref()));
    SetActiveIfSet(SelectButton, false);
    SetActiveIfSet(DisSelectButton, false);
    SetActiveIfSet(DriveController, false);
    SetActiveIfSet(JoyStick, true);
    Init();
}

void FarmerController::Init() {
    selectedVehicle = {};
    SetActiveIfSet(Maincamera, false);
    SetActiveIfSet(Dude, true);
    // The poll is started by the name registered in Describe, so the two strings have to stay the
    // same. The first check comes a second after this call.
    CallRepeating("VehicleUpdate", 1.0f, 1.0f);
}

void FarmerController::VehicleUpdate() {
    CalculateDistance();
}

void FarmerController::CalculateDistance() {
    // The vehicle may drive far from this object. Without this return the poll would then clear
    // `selectedVehicle`, and VehicleDisSelection would give up at its first line.
    if (isDudeDriver) return;
    const glm::vec3 walker = Owner().Position();
    // The first vehicle in list order that is within reach wins, not the nearest: with a limit of
    // 10 and distances of 9 and 4, the one at 9 is selected. A distance of exactly 10 still
    // counts. Empty entries are skipped.
    for (const engine::ObjectRef& vehicle : vehicles) {
        if (!vehicle) continue;
        if (glm::distance(vehicle->Position(), walker) <= minDistanceFromVehicle) {
            selectedVehicle = vehicle;
            SetActiveIfSet(SelectButton, true);
            return;
        }
        // Cleared for each vehicle out of reach, but the loop goes on, so a later one within reach
        // sets the selection and the button again in the same call.
        selectedVehicle = {};
        SetActiveIfSet(SelectButton, false);
    }
}

void FarmerController::VehicleSelection() {
    SetActiveIfSet(DriveController, true);
    SetActiveIfSet(SelectButton, false);
    SetActiveIfSet(DisSelectButton, true);
    SetActiveIfSet(JoyStick, false);
    if (selectedVehicle) {
        for (size_t i = 0; i < vehicles.size(); ++i) {
            // The index is found by comparing references, since the messages and ShowDriving need
            // the position in the list, while `selectedVehicle` holds just the object.
            if (vehicles[i] != selectedVehicle) continue;
            const auto index = static_cast<int32_t>(i);
            Log().Write("FarmerController: entering vehicle " + std::to_string(index));
            if (GamePlayController)
                GamePlayController->SendMessage(messages::kSelectingVehicle, engine::Value(index));
            // From here on the poll no longer touches the selection.
            isDudeDriver = true;
            selectedVehicle->SendMessage(messages::kStartComsumption);
            ShowDriving(index);
        }
    } else {
        Log().Write("No Vehicle Selected ........");
    }
    SetActiveIfSet(Maincamera, true);
    SetActiveIfSet(Dude, false);
}

void FarmerController::ShowDriving(int32_t index) {
    auto show = [](std::initializer_list<const engine::ObjectRef*> objects) {
        for (const engine::ObjectRef* object : objects) SetActiveIfSet(*object, true);
    };
    // An index past the three known vehicles shows nothing and sets no flag, though the vehicle
    // has been entered all the same.
    switch (index) {
        case kTractor:
            show({&TractorIcon, &TractorMan, &TractorFuel});
            isTractor = true;
            break;
        case kThresher:
            show({&HarvestIcon, &HarvestMan, &ThresherFuel});
            isThresher = true;
            break;
        case kTractorTralli:
            show({&TractorTralliIcon, &TractorTralliMan, &TractorTralliFuel});
            isTractorTralli = true;
            break;
        default:
            break;
    }
}

void FarmerController::VehicleDisSelection() {
    if (!selectedVehicle) return;
    selectedVehicle->SendMessage(messages::kStopComsumption);
    SetActiveIfSet(Maincamera, false);
    SetActiveIfSet(Dude, true);
    // The first child marks where the walker gets out. A vehicle without children leaves him at
    // the position he had before.
    engine::GameObject* getOut = selectedVehicle->Child(0);
    if (Dude && getOut) Dude->SetPosition(getOut->Position());
    Log().Write("FarmerController: left " + selectedVehicle->Name() + " at " +
                (getOut ? getOut->Name() : "its place"));
    // The poll resumes, and the enter button returns at its next pass, up to a second later, if a
    // vehicle is within reach. The selection itself is kept until then.
    isDudeDriver = false;
    SetActiveIfSet(DisSelectButton, false);
    SetActiveIfSet(DriveController, false);
    SetActiveIfSet(JoyStick, true);
    for (const engine::ObjectRef* shown : {&HarvestIcon, &TractorIcon, &TractorTralliIcon,
                                           &TractorTralliMan, &HarvestMan, &TractorMan})
        SetActiveIfSet(*shown, false);
    isTractorTralli = isTractor = isThresher = false;
    SetActiveIfSet(TractorFuel, false);
    SetActiveIfSet(ThresherFuel, false);
    SetActiveIfSet(TractorTralliFuel, false);
}

}  // namespace game
