#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"

namespace game {

// The scene's shared sounds: the button click, and the photo shutter the gameplay controller
// plays when a picture is taken. A clip left empty means no source and silence.
class SoundController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SoundController>& c);

    void OnFirstFrame() override;

    void ButtonClick();

    engine::Asset<engine::AssetKind::SoundClip> ButtonAudioClip;
    engine::Asset<engine::AssetKind::SoundClip> photoAudioClip;
    // Made when the scene starts; null while their clip is empty.
    engine::Ref<engine::AudioSource> ButtonAudioSource;
    engine::Ref<engine::AudioSource> photoAudioSource;
};

}  // namespace game
