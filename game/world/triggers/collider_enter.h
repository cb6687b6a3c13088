#pragma once

#include "engine/core/class_info.h"

namespace game {

// A roadside model swap: the first body to enter turns the first model into the second, later
// ones the second into the third.
class ColliderEnter : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ColliderEnter>& c);

    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef Car1, Car1Tyres, Car2, Car2Tyres, Car3, Car3Tyres;
    int32_t Count = 0;
};

}  // namespace game
