#pragma once

#include "engine/core/class_info.h"
#include "engine/core/game_time.h"

namespace game {

// Turns the menu's vehicle stand about its upright axis. It counts real time, so the stand keeps
// turning at the same pace whatever the menu's time scale and frame rate are.
class Turntable : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Turntable>& c) {
        c.Field("degreesPerSecond", &Turntable::degreesPerSecond);
    }

    void OnFrame() override { Owner().Rotate({0.0f, degreesPerSecond * Time().UnscaledDeltaTime(), 0.0f}); }

    float degreesPerSecond = 20.0f;
};

}  // namespace game
