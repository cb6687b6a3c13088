#pragma once

#include "engine/core/class_info.h"

namespace game {

// A placeholder the menu's display vehicles carry; it has no behaviour of its own.
class SpinCar : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SpinCar>&) {}
};

}  // namespace game
