#pragma once

#include "engine/core/class_info.h"

namespace game {

// Every five seconds copies the scene's first object tagged "Pickup" to the marker `drum`, turned
// a quarter about the world's Z axis; while there is none it tries again every frame.
class Drum2 : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Drum2>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    engine::ObjectRef drum;
    engine::ObjectRef DrumPosition;
    float next_spawn_time = 0.0f;
};

}  // namespace game
