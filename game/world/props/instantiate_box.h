#pragma once

#include "engine/core/class_info.h"

namespace game {

// Every five seconds copies `Box` where the template itself stands.
class InstantiateBox : public engine::Component {
public:
    static void Describe(engine::ClassInfo<InstantiateBox>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    engine::ObjectRef Box;
    float next_spawn_time = 0.0f;
};

}  // namespace game
