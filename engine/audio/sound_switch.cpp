/*
 * Keeps no mute flag of its own: it reads and writes the one in the world's SoundVolumes service.
 * Without that service sound reads as unmuted and setting it does nothing.
 */
#include "engine/audio/sound_switch.h"

#include "engine/audio/sound_volumes.h"
#include "engine/core/world.h"

namespace engine {

void SoundSwitch::Describe(ClassInfo<SoundSwitch>& c) { c.Operation("Toggle", &SoundSwitch::Toggle); }

void SoundSwitch::Toggle() {
    const bool muted = !IsMuted();
    SetMuted(muted);
    Log().Write(muted ? "sound off" : "sound on");
}

bool SoundSwitch::IsMuted() const {
    const SoundVolumes* volumes = GetWorld().Service<SoundVolumes>();
    return volumes != nullptr && volumes->muted;
}

void SoundSwitch::SetMuted(bool muted) {
    if (SoundVolumes* volumes = GetWorld().Service<SoundVolumes>()) volumes->muted = muted;
}

}  // namespace engine
