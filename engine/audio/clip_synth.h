#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Mono 16-bit sound at kClipRate samples a second.
struct ClipSamples {
    static constexpr int kClipRate = 44100;
    std::vector<int16_t> samples;
    float Seconds() const { return float(samples.size()) / kClipRate; }
};

// Every sound clip a scene may name, synthesised at start-up so that no sound files ship:
// interface clicks, the camera shutter, the countdown tick, a collision thump, the looping
// engine hum, a looping tyre squeal, a horn, three looping ambient beds and the looping menu
// music.
const std::vector<std::string_view>& ClipNames();
// None for a name that is not in ClipNames. The same name always gives the same samples.
std::optional<ClipSamples> SynthesiseClip(std::string_view name);

class AssetCatalog;
void RegisterAudioClips(AssetCatalog& catalog);

}  // namespace engine
