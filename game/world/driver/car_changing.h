#pragma once

#include <array>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

// On the player's vehicle: the marker volumes along the route change its body and wheel models a
// second after the first and the third marker, while the physics stays the same.
class CarChanging : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CarChanging>& c);

    void OnTriggerEnter(engine::GameObject& other) override;

    int32_t Count = 1;
    engine::ObjectRef ModelCar_1, ModelCar_2, ModelCar_3;
    engine::ObjectRef FL1, FR1, RL1, RR1;
    engine::ObjectRef FL2, FR2, RL2, RR2;
    engine::ObjectRef FL3, FR3, RL3, RR3;
    engine::Ref<engine::VehicleController> MainParent;
    engine::ObjectRef MainParentChasis;

private:
    engine::Sequence Swap(engine::ObjectRef from, engine::ObjectRef to,
                          std::array<engine::ObjectRef, 4> wheels);
};

}  // namespace game
