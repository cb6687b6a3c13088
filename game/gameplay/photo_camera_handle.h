#pragma once

#include "engine/core/class_info.h"

namespace game {

// The roadside camera of a photo spot: switched on when the player arrives, it keeps the vehicle
// in view and takes the picture a moment later.
class photoCameraHandle : public engine::Component {
public:
    static void Describe(engine::ClassInfo<photoCameraHandle>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    void Captured();

    engine::ObjectRef playertrans;  // handed over by the photo spot, never authored
    engine::ObjectRef flash;
    engine::ObjectRef gameplay;
};

}  // namespace game
