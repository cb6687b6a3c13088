/*
 * Plays synthesised clips on SDL_mixer channels and gives every started sound a voice number,
 * which later calls map back to its channel. Samples are cached by name and rounded pitch, and
 * both the SDL chunks and the looped voices' resamplers point into that cache, so its entries must
 * stay put while the device plays. SDL runs GlideEffect and CaptureMix on its audio thread; the
 * game's calls reach them through an atomic pitch and a mutex-guarded buffer.
 */
#include "engine/platform/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>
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
    // Written as a negated test so that NaN also becomes the minimum. Pitch 1.26 gives key 25, and
    // the lowest key is 1, so ChunkFor can divide by it.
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
    // Mono, because every clip is made mono and nothing is panned: a stereo mix would only hold
    // each clip twice over (SDL spreads the one channel over the device's speakers).
    if (Mix_OpenAudioDevice(ClipSamples::kClipRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        trace.Write(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                    "); playing silently");
        // No mixer object exists yet to do this in its destructor, so the init is undone by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<AudioMixer> mixer(new AudioMixer());
    // Beds are left for their first Start. Other pitches of a one-shot are also made on first use,
    // and then kept.
    for (std::string_view name : ClipNames())
        if (!IsBed(name)) mixer->ChunkFor(name, 1.0f);
    return mixer;
}

AudioMixer::~AudioMixer() {
    // The hook and the channels stop first, because the audio thread may still be reading the
    // samples freed below. Mix_FreeChunk releases just the chunk here; the samples belong to each
    // clip's vector.
    Mix_SetPostMix(nullptr, nullptr);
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
    // The entry is made before the check, so a name that yields no samples is remembered with a
    // null chunk and not tried again. A std::map does not move its entries as it grows, which
    // keeps the pointers to their frames valid.
    Clip& clip = clips_[key];
    if (!samples || samples->samples.empty()) return nullptr;
    // Resampling by the pitch: a higher pitch reads the samples faster and ends sooner.
    const double step = double(key.second) / kPitchSteps;
    // Key 30 is a step of 1.5, so 3000 samples become 2000 frames.
    const auto frames = size_t(double(samples->samples.size()) / step);
    clip.frames.reserve(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double at = double(i) * step;
        const auto index = size_t(at);
        const double w = at - double(index);
        // Both reads stop at the last sample, so the final frames cannot read past the end.
        const double a = samples->samples[std::min(index, samples->samples.size() - 1)];
        const double b = samples->samples[std::min(index + 1, samples->samples.size() - 1)];
        clip.frames.push_back(int16_t(std::lround(a + (b - a) * w)));
    }
    // The chunk borrows this memory without copying it, so the vector must not change size
    // afterwards.
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.frames.data()),
                                   Uint32(clip.frames.size() * sizeof(int16_t)));
    return clip.chunk;
}

AudioOutput::Voice AudioMixer::Start(std::string_view clip, float gain, float pitch, bool loop) {
    // A looped voice plays the clip as it is and bends it in its channel's effect.
    Mix_Chunk* chunk = ChunkFor(clip, loop ? 1.0f : pitch);
    if (chunk == nullptr) return kNoVoice;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With every channel busy SDL returns -1, and the new sound is dropped rather than cutting off
    // an older one.
    if (channel < 0 || channel >= kChannels) return kNoVoice;
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Whatever ran on this channel before has ended, and its effects with it.
    Mix_UnregisterAllEffects(channel);
    gliding_[size_t(channel)] = false;
    if (loop) {
        // Filled in before the effect is registered, since the audio thread may run it from then
        // on. The clip entry looked up here already exists, made by ChunkFor above.
        Glide& glide = glides_[size_t(channel)];
        glide.frames = &clips_[std::make_pair(std::string(clip), PitchKey(1.0f))].frames;
        glide.position = 0.0;
        glide.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
        // If registering fails, the loop plays on at pitch 1 and SetPitch leaves it alone.
        gliding_[size_t(channel)] = Mix_RegisterEffect(channel, &AudioMixer::GlideEffect, nullptr, &glide) != 0;
    }
    const Voice voice = nextVoice_++;
    // Overwriting the number retires the channel's previous voice: its old handle now finds no
    // channel and cannot disturb this sound.
    channelVoices_[size_t(channel)] = voice;
    return voice;
}

// Replaces the samples SDL put in the channel's buffer with its own reading of the clip; the
// looping chunk merely keeps the channel running. The position carries over from buffer to buffer,
// so the sound continues without a jump.
void AudioMixer::GlideEffect(int /*channel*/, void* stream, int length, void* data) {
    auto& glide = *static_cast<Glide*>(data);
    const std::vector<int16_t>& clip = *glide.frames;
    const size_t frames = clip.size();
    if (frames == 0) return;
    // Read once per buffer, so a new pitch takes hold at the next one. Relaxed order is enough
    // because no other data depends on it.
    const double step = glide.pitch.load(std::memory_order_relaxed);
    auto* out = static_cast<int16_t*>(stream);
    const size_t outFrames = size_t(length) / sizeof(int16_t);
    double at = glide.position;
    for (size_t i = 0; i < outFrames; ++i) {
        const auto index = size_t(at);
        const double w = at - double(index);
        // The last frame blends into the first, as the clip is a loop.
        const size_t next = index + 1 < frames ? index + 1 : 0;
        const double a = clip[index], b = clip[next];
        out[i] = int16_t(std::lround(a + (b - a) * w));
        at += step;
        // Subtracting keeps the fraction: in a 100-frame clip, 99.5 plus a step of 1.5 continues
        // at 1.
        if (at >= double(frames)) at -= double(frames);
    }
    glide.position = at;
}

void AudioMixer::SetPitch(Voice voice, float pitch) {
    const int channel = ChannelOf(voice);
    // A one-shot has its pitch fixed in its samples, so it is ignored here.
    if (channel < 0 || !gliding_[size_t(channel)]) return;
    glides_[size_t(channel)].pitch.store(std::clamp(pitch, kMinPitch, kMaxPitch), std::memory_order_relaxed);
}

void AudioMixer::CaptureMix(void* data, uint8_t* stream, int length) {
    auto& mixer = *static_cast<AudioMixer*>(data);
    const std::lock_guard lock(mixer.captureMutex_);
    if (!mixer.capturing_) return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    mixer.capture_.insert(mixer.capture_.end(), samples,
                          samples + size_t(length) / sizeof(int16_t));
}

void AudioMixer::StartCapture() {
    {
        const std::lock_guard lock(captureMutex_);
        capture_.clear();
        capturing_ = true;
    }
    // Called after the mutex is released: SDL locks its audio for this call and also while running
    // CaptureMix, which takes the mutex, so holding both in the other order could deadlock.
    Mix_SetPostMix(&AudioMixer::CaptureMix, this);
}

std::vector<int16_t> AudioMixer::TakeCapture() {
    const std::lock_guard lock(captureMutex_);
    // Recording goes on into a fresh buffer if it is still running. StopCapture leaves the samples
    // in place, so they can be taken after it too.
    return std::exchange(capture_, {});
}

void AudioMixer::StopCapture() {
    Mix_SetPostMix(nullptr, nullptr);
    const std::lock_guard lock(captureMutex_);
    capturing_ = false;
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
    gliding_[size_t(channel)] = false;
    channelVoices_[size_t(channel)] = kNoVoice;
}

bool AudioMixer::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    // A finished sound keeps its channel's entry until the channel is used again, so SDL has to be
    // asked as well.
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
            // This replaces the gain given to Start. Loudness 0.8 with a rolloff of 0.5 gives 0.4,
            // which is volume 51 of SDL's 128.
            SetGain(source->PlayingVoice(),
                    source->Loudness() * source->Rolloff(distance));
        }
    });
}

void AudioMixer::StopAll() {
    Mix_HaltChannel(-1);
    // The voice numbers are cleared along with the channels, so old handles report as not playing;
    // the cached clips stay for reuse.
    gliding_.fill(false);
    std::fill(channelVoices_.begin(), channelVoices_.end(), kNoVoice);
}

void AudioMixer::SetPaused(bool paused) {
    // SDL pauses just the channels playing at this moment, so a sound started afterwards is heard.
    // A paused voice still counts as playing.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
