#include "game/vehicle/truck_control_swich.h"

namespace game {

void TruckControlSwich::Describe(engine::ClassInfo<TruckControlSwich>& c) {
    c.Field("switchBTN", &TruckControlSwich::switchBTN)
        .Field("steeringWheel", &TruckControlSwich::steeringWheel)
        .Field("arrowBTN", &TruckControlSwich::arrowBTN)
        .Field("isSteering", &TruckControlSwich::isSteering)
        .Operation("changeController", &TruckControlSwich::changeController);
}

void TruckControlSwich::changeController() {
    isSteering = !isSteering;
    // The icon offers the other mode: while arrows steer, it shows the wheel.
    const engine::AssetName& icon = isSteering ? arrowBTN : steeringWheel;
    if (switchBTN) switchBTN->SetSprite(icon.Name());
}

}  // namespace game
