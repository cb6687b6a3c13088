#pragma once

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/type_desc.h"

namespace engine {

// A sound emitter on an object. There is no audio device yet, so a source keeps what it was
// asked to play, in order, and counts as playing from Play until Stop (or until it is disabled,
// which silences a real source too). One-shots overlap the source's own clip and do not change
// whether it is playing.
class AudioSource : public Component {
public:
    static void Describe(ClassInfo<AudioSource>& c);

    void OnEnable() override;
    void OnDisable() override;

    const AssetName& Clip() const { return clip_; }
    void SetClip(std::string name) { clip_.Set(std::move(name)); }
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool IsLooping() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlaysOnAwake() const { return playOnAwake_; }
    bool HasLinearRolloff() const { return linearRolloff_; }

    // Starts (or restarts) the source's clip. Without a clip there is nothing to play, which is
    // not an error.
    void Play();
    void PlayOneShot(const AssetName& clip);
    void PlayOneShot() { PlayOneShot(clip_); }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

    // Every clip this source started, one-shots included, in order.
    const std::vector<std::string>& Plays() const { return plays_; }
    int PlayCount() const { return static_cast<int>(plays_.size()); }

private:
    Asset<AssetKind::SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool linearRolloff_ = false;

    bool playing_ = false;
    std::vector<std::string> plays_;
};

}  // namespace engine
