/*
 * Builds sound clips from sines and low-passed noise. Each synth function starts from a zeroed
 * signal, lets Render add a function of time to it, and crossfades its ends with MakeLoopable
 * where a loop would otherwise jump. SynthesiseClip looks a name up in the Synths table, runs its
 * function and converts the floats to 16-bit; ClipNames and the catalogue registration read the
 * same table. Noise and filter state is local to each synth call, so clips come out the same in
 * whatever order they are made.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

#include "engine/assets/asset_catalog.h"

namespace engine {

namespace {

constexpr float kRate = float(ClipSamples::kClipRate);
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small deterministic noise source, so every run sounds the same.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        // Unsigned arithmetic wraps at 2^32, which the generator relies on.
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, so the
        // result lies in [-1, 1).
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass: keeps what changes slower than `cutoff` hertz.
class LowPass {
public:
    // alpha_ is the share of the gap to the input closed per sample: a 300 Hz cutoff gives 1 -
    // exp(-0.0427), about 0.042.
    explicit LowPass(float cutoff) : alpha_(1.0f - std::exp(-kTau * cutoff / kRate)) {}
    float operator()(float x) { return value_ += alpha_ * (x - value_); }

private:
    float alpha_;
    float value_ = 0.0f;
};

using Signal = std::vector<float>;

Signal Silence(float seconds) {
    return Signal(size_t(seconds * kRate), 0.0f);
}

// Calls `at` once per sample in time order. Callbacks that carry noise, filter or phase state
// depend on that, so the loop cannot be reordered or split.
void Render(Signal& out, const std::function<float(float)>& at) {
    for (size_t i = 0; i < out.size(); ++i) out[i] += at(float(i) / kRate);
}

// Rises linearly from 0 to 1 over `attack`, then falls to 37% with each further `decay` seconds.
// It never quite reaches zero, so a clip must last several decays: Click ends after about six, at
// 0.2%.
float Envelope(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Blends the end into the start, so a loop has no click where it wraps.
void MakeLoopable(Signal& s, float seconds) {
    // At most half the signal, so that head and tail never overlap.
    const size_t blend = std::min(size_t(seconds * kRate), s.size() / 2);
    const size_t keep = s.size() - blend;
    for (size_t i = 0; i < blend; ++i) {
        const float w = float(i) / float(blend);
        // At i = 0 the weight is 0 and the sample is s[keep], the natural successor of s[keep -
        // 1], which becomes the last sample. The clip gets shorter by the blend: 6.5 s with 0.5 s
        // blended loops every 6 s.
        s[i] = s[i] * w + s[keep + i] * (1.0f - w);
    }
    s.resize(keep);
}

Signal Click() {
    Signal s = Silence(0.05f);
    Render(s, [](float t) {
        return 0.6f * std::sin(kTau * 1800.0f * t) * Envelope(t, 0.001f, 0.008f);
    });
    return s;
}

Signal Tick() {
    Signal s = Silence(0.03f);
    Render(s, [](float t) {
        return 0.5f * std::sin(kTau * 3000.0f * t) * Envelope(t, 0.0005f, 0.004f);
    });
    return s;
}

Signal Shutter() {
    Signal s = Silence(0.16f);
    Noise noise(7);
    LowPass tone(4000.0f);
    Render(s, [&](float t) {
        // Two bursts 70 ms apart. The test on t matters because Envelope goes negative before its
        // start: at t = 0 the second would be -0.07 / 0.001 = -70.
        const float burst = Envelope(t, 0.001f, 0.01f) +
                            0.8f * (t > 0.07f ? Envelope(t - 0.07f, 0.001f, 0.015f) : 0.0f);
        return 0.7f * tone(noise.Next()) * burst;
    });
    return s;
}

Signal Hit() {
    Signal s = Silence(0.35f);
    Noise noise(11);
    LowPass body(300.0f);
    Render(s, [&](float t) {
        return (1.6f * body(noise.Next()) + 0.5f * std::sin(kTau * 70.0f * t)) *
               Envelope(t, 0.002f, 0.07f);
    });
    return s;
}

Signal EngineHum() {
    // Whole periods of every partial fit the loop, so it wraps seamlessly without blending.
    Signal s = Silence(1.0f);
    Render(s, [](float t) {
        const float firing = 0.5f + 0.5f * std::sin(kTau * 20.0f * t);
        float v = 0.0f;
        // Harmonics at 1/h strength lean towards a sawtooth; the 20 Hz swell then moves the level
        // between 0.75 and 1.
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * 55.0f * float(h) * t) / float(h);
        return 0.22f * v * (0.75f + 0.25f * firing);
    });
    return s;
}

Signal Skid() {
    // A tyre squeal: a wavering high tone over scrubbing noise, loopable.
    Signal s = Silence(1.5f);
    Noise noise(57);
    LowPass scrub(2500.0f);
    Render(s, [&](float t) {
        const float waver = 1.0f + 0.03f * std::sin(kTau * 6.0f * t);
        return 0.18f * std::sin(kTau * 1450.0f * waver * t) + 0.22f * scrub(noise.Next());
    });
    MakeLoopable(s, 0.25f);
    return s;
}

Signal Horn() {
    // Two reedy tones a minor third apart, as a small vehicle's horn sounds.
    Signal s = Silence(0.45f);
    Render(s, [](float t) {
        float v = 0.0f;
        for (float f : {440.0f, 523.25f})
            for (int h = 1; h <= 5; h += 2) v += std::sin(kTau * f * float(h) * t) / float(h);
        // Opens over 10 ms and closes over the last 40 ms: at t = 0.43 it is 0.5. The 0.45 here
        // must match the signal's length.
        const float gate = std::min(1.0f, t / 0.01f) * std::min(1.0f, (0.45f - t) / 0.04f);
        return 0.2f * v * gate;
    });
    return s;
}

Signal Siren() {
    // A police car's wail: one tone rising and falling between 650 and 1300 hertz every two
    // seconds, with a little of its octave for an edge.
    constexpr float kWail = 2.0f;
    Signal s = Silence(2 * kWail);
    float phase = 0.0f;
    Render(s, [&](float t) {
        const float frequency = 975.0f - 325.0f * std::cos(kTau * t / kWail);
        // The frequency changes constantly, so phase is summed sample by sample. Wrapping at a
        // full turn is inaudible, since the tone and its octave both repeat there.
        phase = std::fmod(phase + kTau * frequency / kRate, kTau);
        return 0.2f * (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
    });
    MakeLoopable(s, 0.05f);
    return s;
}

Signal ForestBed() {
    Signal s = Silence(6.5f);
    Noise noise(21);
    LowPass leaves(900.0f);
    Render(s, [&](float t) {
        float v = 0.18f * leaves(noise.Next()) * (0.8f + 0.2f * std::sin(kTau * 0.3f * t));
        // Chirps under a half-sine window, silent at both edges. All fall between 0.5 s and 6 s,
        // so the crossfade blends nothing but the noise.
        for (float start : {0.7f, 2.1f, 2.35f, 4.0f, 5.2f}) {
            const float u = t - start;
            if (u > 0.0f && u < 0.18f)
                v += 0.12f * std::sin(kTau * (2600.0f + 1800.0f * u / 0.18f) * u) *
                     std::sin(std::numbers::pi_v<float> * u / 0.18f);
        }
        return v;
    });
    MakeLoopable(s, 0.5f);
    return s;
}

Signal WindBed() {
    Signal s = Silence(6.5f);
    Noise noise(33);
    LowPass gust(350.0f);
    Render(s, [&](float t) {
        // The level swings between 0.1 and 1 about every 5.9 s, roughly one gust per 6 s loop.
        return 0.5f * gust(noise.Next()) * (0.55f + 0.45f * std::sin(kTau * 0.17f * t));
    });
    MakeLoopable(s, 0.5f);
    return s;
}

Signal TrafficBed() {
    Signal s = Silence(6.5f);
    Noise noise(45);
    LowPass rumble(120.0f);
    Render(s, [&](float t) {
        float v = 0.6f * rumble(noise.Next());
        for (float start : {1.2f, 3.8f}) {
            const float u = t - start;
            if (u > 0.0f && u < 0.35f)
                v += 0.06f * (std::sin(kTau * 420.0f * u) + std::sin(kTau * 530.0f * u)) *
                     std::sin(std::numbers::pi_v<float> * u / 0.35f);
        }
        return v;
    });
    MakeLoopable(s, 0.5f);
    return s;
}

Signal MenuMusic() {
    // Four bars of an arpeggiated I-V-vi-IV in C at 120 beats a minute, over a soft bass.
    constexpr float kBeat = 0.5f;
    const float chords[4][3] = {{261.63f, 329.63f, 392.00f},
                                {196.00f, 246.94f, 293.66f},
                                {220.00f, 261.63f, 329.63f},
                                {174.61f, 220.00f, 261.63f}};
    Signal s = Silence(16 * kBeat);
    Render(s, [&](float t) {
        const int beat = int(t / kBeat);
        const float* chord = chords[(beat / 4) % 4];
        const float eighth = std::fmod(t, kBeat / 2);
        // The three-note pattern runs on across chord changes: at t = 2 the second chord begins on
        // eighth 8, and 8 % 3 = 2 picks its top note, an octave up.
        const float note = chord[(int(t / (kBeat / 2))) % 3] * 2.0f;
        const float bass = chord[0] / 2.0f;
        return 0.16f * std::sin(kTau * note * t) * Envelope(eighth, 0.005f, 0.12f) +
               0.14f * std::sin(kTau * bass * t) *
                   (0.6f + 0.4f * Envelope(std::fmod(t, 4 * kBeat), 0.01f, 0.8f));
    });
    return s;
}

// Adding a clip here also lists and registers it; one that should count as a bed must be matched
// in IsBed too.
const std::vector<std::pair<std::string_view, Signal (*)()>>& Synths() {
    static const std::vector<std::pair<std::string_view, Signal (*)()>> synths = {
        {"click", &Click},
        {"shutter", &Shutter},
        {"tick", &Tick},
        {"hit", &Hit},
        {"engine", &EngineHum},
        {"skid", &Skid},
        {"horn", &Horn},
        {"siren", &Siren},
        {"ambient_forest", &ForestBed},
        {"ambient_wind", &WindBed},
        {"ambient_traffic", &TrafficBed},
        {"menu_music", &MenuMusic},
    };
    return synths;
}

}  // namespace

const std::vector<std::string_view>& ClipNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, synth] : Synths()) list.push_back(name);
        return list;
    }();
    return names;
}

bool IsBed(std::string_view name) {
    return name == "siren" || name == "menu_music" || name.starts_with("ambient_");
}

std::optional<ClipSamples> SynthesiseClip(std::string_view name) {
    for (const auto& [known, synth] : Synths()) {
        if (known != name) continue;
        const Signal signal = synth();
        ClipSamples clip;
        clip.samples.reserve(signal.size());
        // Clamping comes before scaling because a sum of partials may pass 1 and would not fit 16
        // bits. 0.5 becomes 16384.
        for (float v : signal)
            clip.samples.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
        return clip;
    }
    return std::nullopt;
}

void RegisterAudioClips(AssetCatalog& catalog) {
    for (std::string_view name : ClipNames()) catalog.Add(AssetKind::SoundClip, std::string(name));
}

}  // namespace engine
