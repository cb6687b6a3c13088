#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/sound_volumes.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Describe(ClassInfo<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("linearRolloff", &AudioSource::linearRolloff_)
        .Field("music", &AudioSource::music_)
        .Field("spatial", &AudioSource::spatial_)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    // Every switching on counts as waking: scenes sound a tick or a jingle by activating the
    // object that carries it.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Remember(const std::string& clip) {
    // A bounded record: an engine sound restarts for as long as the game runs, and a list that
    // kept growing would allocate now and then in the middle of play.
    if (plays_.size() == kPlaysKept) plays_.erase(plays_.begin(), plays_.begin() + kPlaysKept / 2);
    plays_.push_back(clip);
    ++playCount_;
}

void AudioSource::Play() {
    if (!clip_.IsSet()) return;
    Remember(clip_.Name());
    playing_ = true;
    if (AudioOutput* output = GetWorld().Service<AudioOutput>()) {
        output->Stop(voice_);
        // Loudness is set again each frame by the mixer once it knows the listener.
        voice_ = output->Start(clip_.Name(), Loudness(), pitch_, loop_);
    }
}

void AudioSource::SetPitch(float pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    if (voice_ == AudioOutput::kNoVoice) return;
    if (AudioOutput* output = GetWorld().Service<AudioOutput>()) output->SetPitch(voice_, pitch_);
}

void AudioSource::PlayOneShot(const AssetName& clip) {
    if (!clip.IsSet()) return;
    Remember(clip.Name());
    if (AudioOutput* output = GetWorld().Service<AudioOutput>())
        output->Start(clip.Name(), Loudness(), pitch_, false);
}

void AudioSource::Stop() {
    playing_ = false;
    if (voice_ == AudioOutput::kNoVoice) return;
    if (AudioOutput* output = GetWorld().Service<AudioOutput>()) output->Stop(voice_);
    voice_ = AudioOutput::kNoVoice;
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    const AudioOutput* output = GetWorld().Service<AudioOutput>();
    return output == nullptr || output->IsPlaying(voice_);
}

float AudioSource::Loudness() const {
    const SoundVolumes* volumes = GetWorld().Service<SoundVolumes>();
    return std::clamp(volume_, 0.0f, 1.0f) * (volumes ? volumes->For(music_) : 1.0f);
}

float AudioSource::Rolloff(float distance) const {
    if (!spatial_ || !(distance > kMinDistance)) return 1.0f;
    if (linearRolloff_)
        return std::clamp((kMaxDistance - distance) / (kMaxDistance - kMinDistance), 0.0f, 1.0f);
    return kMinDistance / distance;
}

}  // namespace engine
