#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/class_info.h"
#include "engine/core/type_desc.h"

namespace engine {

// A sound emitter on an object. It keeps what it was asked to play, in order, and counts as
// playing from Play until Stop (or until it is disabled); with an audio device it also sounds,
// and a clip that ends by itself stops counting. One-shots overlap the source's own clip and do
// not change whether it is playing. Loudness falls off with the distance from the listener:
// linearly from full at kMinDistance to nothing at kMaxDistance, or else as kMinDistance over
// the distance.
class AudioSource : public Component {
public:
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 500.0f;

    static void Describe(ClassInfo<AudioSource>& c);
    // The record of plays has its room from the start: a first play happens in the middle of play.
    AudioSource() { plays_.reserve(kPlaysKept); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const AssetName& Clip() const { return clip_; }
    void SetClip(std::string name) { clip_.Set(std::move(name)); }
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }
    float Pitch() const { return pitch_; }
    // A looped clip that is playing follows the new pitch at once.
    void SetPitch(float pitch);
    bool IsLooping() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlaysOnAwake() const { return playOnAwake_; }
    bool HasLinearRolloff() const { return linearRolloff_; }
    void SetMusic(bool music) { music_ = music; }

    // Starts (or restarts) the source's clip. Without a clip there is nothing to play, which is
    // not an error.
    void Play();
    void PlayOneShot(const AssetName& clip);
    void PlayOneShot() { PlayOneShot(clip_); }
    void Stop();
    bool IsPlaying() const;

    // The source's volume times the player's volume for its kind, before any distance fall-off.
    float Loudness() const;
    // The share of the volume heard at `distance` from the listener, from 0 to 1.
    float Rolloff(float distance) const;
    // The device's voice of the source's own clip, for the mixer to keep its loudness current.
    AudioOutput::Voice PlayingVoice() const { return voice_; }

    // The clips this source started last (up to kPlaysKept), one-shots included, oldest first;
    // and how many it started in all.
    static constexpr size_t kPlaysKept = 16;
    const std::vector<std::string>& Plays() const { return plays_; }
    int PlayCount() const { return playCount_; }

private:
    void Remember(const std::string& clip);

    Asset<AssetKind::SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool linearRolloff_ = false;
    // Music follows the player's music volume, everything else the effects volume.
    bool music_ = false;
    // A source that is not spatial is heard alike wherever the listener is: music and ambient
    // beds.
    bool spatial_ = true;

    bool playing_ = false;
    std::vector<std::string> plays_;
    int playCount_ = 0;
    AudioOutput::Voice voice_ = AudioOutput::kNoVoice;
};

}  // namespace engine
