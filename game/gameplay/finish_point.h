#pragma once

#include <cstdint>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"

namespace game {

class TruckGamePlay;

// The end of a drive: the vehicle is stopped, let roll for two seconds, stopped again, and the
// level completes after a pause.
class FinishPoint : public engine::Component {
public:
    static void Describe(engine::ClassInfo<FinishPoint>& c);

    void OnFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    engine::Sequence Finish();

    engine::ObjectRef finishcamera;
    engine::ObjectRef PlayerCar;
    engine::Ref<TruckGamePlay> GamePlay;

private:
    void SetPlayerKinematic(bool kinematic);

    // The controller last found, and the hierarchy and controllers it was found among.
    engine::Ref<TruckGamePlay> found_;
    uint64_t searchedHierarchy_ = 0;
    uint64_t searchedControllers_ = 0;
    bool searched_ = false;
};

}  // namespace game
