#pragma once

#include <vector>

#include "engine/core/class_info.h"

namespace game {

// The farm scene's walker, who climbs into one of three farm vehicles within reach: an enter
// button shows while a vehicle is close (checked every second), entering hands the controls and
// camera to the vehicle and shows its icon, seated driver and fuel display, and leaving puts the
// walker back at the vehicle's get-out point (its first child). Sits on the walker's object.
class FarmerController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<FarmerController>& c);

    void OnFirstFrame() override;

    void VehicleSelection();
    void VehicleDisSelection();
    void VehicleUpdate();
    void CalculateDistance();
    void Init();

    std::vector<engine::ObjectRef> vehicles;  // 0 tractor with trolley, 1 harvester, 2 tractor
    engine::ObjectRef HarvestIcon, TractorIcon, TractorTralliIcon;
    engine::ObjectRef TractorTralliMan, HarvestMan, TractorMan;
    engine::ObjectRef TractorFuel, ThresherFuel, TractorTralliFuel;
    engine::ObjectRef selectedVehicle;
    engine::ObjectRef Maincamera;
    engine::ObjectRef Dude;
    float minDistanceFromVehicle = 10.0f;
    engine::ObjectRef SelectButton, DisSelectButton;
    engine::ObjectRef GamePlayController;
    engine::ObjectRef DriveController, JoyStick;
    bool isTractorTralli = false, isTractor = false, isThresher = false;
    bool isDudeDriver = false;

private:
    void ShowDriving(int32_t index);
};

}  // namespace game
