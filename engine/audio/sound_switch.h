#pragma once

#include "engine/core/class_info.h"

namespace engine {

// The partner of a scene's mute button: `Toggle` silences every sound, music and effects, and
// gives it back at the next press. The mute belongs to the scene: it is lifted when the scene
// starts and when it ends, so a button that shows "sound on" at start is telling the truth.
class SoundSwitch : public Component {
public:
    static void Describe(ClassInfo<SoundSwitch>& c);

    void OnCreate() override { SetMuted(false); }
    void OnDestroy() override { SetMuted(false); }

    void Toggle();
    bool IsMuted() const;

private:
    void SetMuted(bool muted);
};

}  // namespace engine
