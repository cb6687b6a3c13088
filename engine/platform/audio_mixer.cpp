#include "engine/platform/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

constexpr int kPitchSteps = 20;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

int PitchKey(float pitch) {
    if (!(pitch > kMinPitch)) pitch = kMinPitch;
    return int(std::lround(std::min(pitch, kMaxPitch) * kPitchSteps));
}

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::Open(Trace& trace) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        trace.Write(std::string("audio: no sound device (") + SDL_GetError() +
                    "); playing silently");
        return nullptr;
    }
    // Asking for exactly this format lets SDL convert for the device, so our clips need one form.
    if (Mix_OpenAudioDevice(ClipSamples::kClipRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        trace.Write(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                    "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<AudioMixer> mixer(new AudioMixer());
    for (std::string_view name : ClipNames()) mixer->ChunkFor(name, 1.0f);
    return mixer;
}

AudioMixer::~AudioMixer() {
    Mix_HaltChannel(-1);
    for (auto& [key, clip] : clips_)
        if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioMixer::ChunkFor(std::string_view name, float pitch) {
    const auto key = std::make_pair(std::string(name), PitchKey(pitch));
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.chunk;
    std::optional<ClipSamples> samples = SynthesiseClip(name);
    Clip& clip = clips_[key];
    if (!samples || samples->samples.empty()) return nullptr;
    // Resampling by the pitch: a higher pitch reads the samples faster and ends sooner.
    const double step = double(key.second) / kPitchSteps;
    const auto frames = size_t(double(samples->samples.size()) / step);
    clip.frames.reserve(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double at = double(i) * step;
        const auto index = size_t(at);
        const double w = at - double(index);
        const double a = samples->samples[std::min(index, samples->samples.size() - 1)];
        const double b = samples->samples[std::min(index + 1, samples->samples.size() - 1)];
        const auto value = int16_t(std::lround(a + (b - a) * w));
        clip.frames.push_back(value);
        clip.frames.push_back(value);
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.frames.data()),
                                   Uint32(clip.frames.size() * sizeof(int16_t)));
    return clip.chunk;
}

AudioOutput::Voice AudioMixer::Start(std::string_view clip, float gain, float pitch, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (chunk == nullptr) return kNoVoice;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return kNoVoice;
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const Voice voice = nextVoice_++;
    channelVoices_[size_t(channel)] = voice;
    return voice;
}

int AudioMixer::ChannelOf(Voice voice) const {
    if (voice == kNoVoice) return -1;
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelVoices_[size_t(channel)] == voice) return channel;
    return -1;
}

void AudioMixer::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoices_[size_t(channel)] = kNoVoice;
}

bool AudioMixer::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void AudioMixer::SetGain(Voice voice, float gain) {
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioMixer::Update(const World& world) {
    const Camera* ears = MainCamera(world);
    const GameObject* listener = ears != nullptr ? &ears->Owner() : nullptr;
    world.ForEachObject([&](GameObject& object) {
        for (const AudioSource* source : object.GetComponents<AudioSource>()) {
            if (source->PlayingVoice() == kNoVoice) continue;
            const float distance =
                listener != nullptr ? glm::distance(listener->Position(), object.Position()) : 0.0f;
            SetGain(source->PlayingVoice(),
                    source->Loudness() * source->Rolloff(distance));
        }
    });
}

void AudioMixer::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(channelVoices_.begin(), channelVoices_.end(), kNoVoice);
}

void AudioMixer::SetPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
