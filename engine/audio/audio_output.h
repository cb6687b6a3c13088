#pragma once

#include <string_view>

namespace engine {

// The sound device as sound sources see it. It exists only while a mixer plays (a windowed
// run with a sound card); without it sources keep their record of plays and stay silent.
class AudioOutput {
public:
    using Voice = int;
    static constexpr Voice kNoVoice = -1;

    virtual ~AudioOutput() = default;
    // kNoVoice when the clip is unknown or every channel is busy.
    virtual Voice Start(std::string_view clip, float gain, float pitch, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    // Bends a playing looped voice's pitch without restarting it (an engine's note rising with
    // its revs). A device that cannot, and any voice that is not looped, keeps its pitch.
    virtual void SetPitch(Voice /*voice*/, float /*pitch*/) {}
};

}  // namespace engine
