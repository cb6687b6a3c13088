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
// The clips that play for seconds under a scene rather than at a moment of play: the ambient
// beds, the menu music and the siren. A scene uses one bed of three, so a sound device makes
// these when they first play, and the short ones, which may start in any frame, at once.
bool IsBed(std::string_view name);
// None for a name that is not in ClipNames. The same name always gives the same samples.
std::optional<ClipSamples> SynthesiseClip(std::string_view name);

class AssetCatalog;
void RegisterAudioClips(AssetCatalog& catalog);

}  // namespace engine
