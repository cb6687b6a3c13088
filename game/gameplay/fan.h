#pragma once

#include "engine/core/class_info.h"

namespace game {

// A turning fan that fails the level when the player touches it.
class Fan : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Fan>& c) { c.Field("TruckGamePlay", &Fan::TruckGamePlay); }

    void OnFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef TruckGamePlay;
};

}  // namespace game
