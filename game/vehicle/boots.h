#pragma once

#include "engine/core/class_info.h"

namespace game {

// The boost button's camera effect: a wide view while boosting. Something else restores it.
class Boots : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Boots>& c) {
        c.Operation("onpointer", &Boots::onpointer).Operation("downpointer", &Boots::downpointer);
    }

    static constexpr float kBoostFieldOfView = 130.0f;

    void onpointer();
    void downpointer() {}
};

}  // namespace game
