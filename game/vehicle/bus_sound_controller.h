#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"

namespace game {

// Gives its vehicle a collision sound source when the scene starts.
class BusSoundController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<BusSoundController>& c) {
        c.Field("hitSourceClip", &BusSoundController::hitSourceClip)
            .Field("hitSource", &BusSoundController::hitSource);
    }

    void OnFirstFrame() override;

    engine::Asset<engine::AssetKind::SoundClip> hitSourceClip;
    engine::Ref<engine::AudioSource> hitSource;
};

}  // namespace game
