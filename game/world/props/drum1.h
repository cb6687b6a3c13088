#pragma once

#include "engine/core/class_info.h"

namespace game {

// Drops a copy of `drum` at one fixed point of the level every five seconds.
class Drum1 : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Drum1>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    engine::ObjectRef drum;
    float next_spawn_time = 0.0f;
};

}  // namespace game
