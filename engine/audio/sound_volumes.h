#pragma once

#include <algorithm>

namespace engine {

// The player's loudness for music and for every other sound, from 0 to 1, heard on top of each
// source's own volume. One per run, so a choice made in the menus carries into every scene.
struct SoundVolumes {
    float music = 1.0f;
    float effects = 1.0f;
    // Every sound off for now (an in-level mute button), the chosen levels kept underneath.
    bool muted = false;

    float For(bool isMusic) const {
        return muted ? 0.0f : std::clamp(isMusic ? music : effects, 0.0f, 1.0f);
    }
};

}  // namespace engine
