#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace engine {

class Trace;
class World;

// The sound device through SDL_mixer, with every clip synthesised when it opens. Pitch is
// played by resampling (in steps of 1/20), since SDL_mixer has no pitch of its own.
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

    // Sets every playing source's loudness from its volume and its distance to the listener: the
    // main camera (`MainCamera`), else nowhere (no fall-off).
    void Update(const World& world);
    // Stops everything, for the end of a run or a paused game.
    void StopAll();
    void SetPaused(bool paused);

private:
    static constexpr int kChannels = 32;

    struct Clip {
        std::vector<int16_t> frames;  // interleaved stereo at the device rate
        Mix_Chunk* chunk = nullptr;
    };

    AudioMixer() = default;
    Mix_Chunk* ChunkFor(std::string_view clip, float pitch);
    int ChannelOf(Voice voice) const;

    std::map<std::pair<std::string, int>, Clip> clips_;
    std::vector<Voice> channelVoices_ = std::vector<Voice>(kChannels, kNoVoice);
    Voice nextVoice_ = 0;
};

}  // namespace engine
