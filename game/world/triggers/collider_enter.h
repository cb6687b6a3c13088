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

private:
    static void Swap(const engine::ObjectRef& from, const engine::ObjectRef& fromTyres,
                     const engine::ObjectRef& to, const engine::ObjectRef& toTyres);
};

}  // namespace game
