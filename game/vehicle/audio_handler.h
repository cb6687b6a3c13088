#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"

namespace game {

// Picks the level's ambient bed from the chosen level when the scene starts.
class AudioHandler : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AudioHandler>& c) {
        c.Field("audiosource", &AudioHandler::audiosource).Field("clips", &AudioHandler::clips);
    }

    void OnFirstFrame() override;

    engine::Ref<engine::AudioSource> audiosource;
    std::vector<engine::Asset<engine::AssetKind::SoundClip>> clips;
};

}  // namespace game
