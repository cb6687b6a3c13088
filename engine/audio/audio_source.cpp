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
    // Awake is the first enabling only: a source switched off and on again stays quiet until
    // someone plays it.
    if (awake_) return;
    awake_ = true;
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
