#include "engine/audio/audio_source.h"

namespace engine {

void AudioSource::Describe(ClassInfo<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("linearRolloff", &AudioSource::linearRolloff_)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    // Every switching on counts as waking: scenes sound a tick or a jingle by activating the
    // object that carries it.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
}

void AudioSource::Play() {
    if (!clip_.IsSet()) return;
    plays_.push_back(clip_.Name());
    playing_ = true;
}

void AudioSource::PlayOneShot(const AssetName& clip) {
    if (clip.IsSet()) plays_.push_back(clip.Name());
}

}  // namespace engine
