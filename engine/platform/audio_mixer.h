#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace engine {

class Trace;
class World;

// The sound device through SDL_mixer, with every short clip synthesised when it opens and each
// bed (IsBed: seconds of ambience, music or siren) when it first plays. Pitch is
// played by resampling, since SDL_mixer has no pitch of its own: a one-shot is resampled once
// when it starts (in steps of 1/20); a looped voice is resampled as it plays, so its pitch can
// glide.
class AudioMixer : public AudioOutput {
public:
    // Null, with a trace line, when there is no sound card (or SDL_AUDIODRIVER says none): the
    // game then plays silently, which is not an error.
    static std::unique_ptr<AudioMixer> Open(Trace& trace);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    Voice Start(std::string_view clip, float gain, float pitch, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetGain(Voice voice, float gain) override;
    void SetPitch(Voice voice, float pitch) override;

    // Sets every playing source's loudness from its volume and its distance to the listener: the
    // main camera (`MainCamera`), else nowhere (no fall-off).
    void Update(const World& world);
    // Stops everything, for the end of a run or a paused game.
    void StopAll();
    void SetPaused(bool paused);

    // Keeps a copy of everything the device plays from now on (mono at ClipSamples::kClipRate),
    // for tests and recordings; TakeCapture hands it over and clears it.
    void StartCapture();
    std::vector<int16_t> TakeCapture();
    void StopCapture();

private:
    static constexpr int kChannels = 32;

    struct Clip {
        std::vector<int16_t> frames;  // mono at the device rate
        Mix_Chunk* chunk = nullptr;
    };

    // A looped voice's own resampler, run by the device on its channel's samples.
    struct Glide {
        const std::vector<int16_t>* frames = nullptr;  // the clip at pitch 1
        double position = 0.0;                         // in frames of the clip
        std::atomic<float> pitch{1.0f};
    };

    AudioMixer() = default;
    Mix_Chunk* ChunkFor(std::string_view clip, float pitch);
    int ChannelOf(Voice voice) const;
    static void GlideEffect(int channel, void* stream, int length, void* glide);
    static void CaptureMix(void* mixer, uint8_t* stream, int length);

    std::map<std::pair<std::string, int>, Clip> clips_;
    std::vector<Voice> channelVoices_ = std::vector<Voice>(kChannels, kNoVoice);
    // One per channel, reset for each looped voice rather than made anew: starting a sound in
    // the middle of play allocates nothing. Read by the audio thread only while registered.
    std::array<Glide, kChannels> glides_;
    std::array<bool, kChannels> gliding_{};
    Voice nextVoice_ = 0;
    std::mutex captureMutex_;
    std::vector<int16_t> capture_;
    bool capturing_ = false;
};

}  // namespace engine
