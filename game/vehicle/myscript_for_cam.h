#pragma once

#include "engine/core/class_info.h"

namespace game {

// Writes a trace line when the primary pointer goes down; a probe for camera set-ups.
class myscriptForCam : public engine::Component {
public:
    static void Describe(engine::ClassInfo<myscriptForCam>&) {}

    void OnFrame() override;

private:
    bool wasDown_ = false;
};

}  // namespace game
