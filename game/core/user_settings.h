#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

// The player's settings as the store keeps them and as the engine's services take them.
namespace game::settings {

// A stored volume as a percentage, 0 to 100: a key never written is full volume.
int32_t VolumePercent(const engine::SettingsStore& store, std::string_view key);
void SetVolumePercent(engine::SettingsStore& store, std::string_view key, int32_t percent);

// Puts the stored loudness of music and effects into the run's sound volumes, so every scene
// plays at the player's levels from its first frame.
void ApplyVolumes(engine::World& world);

}  // namespace game::settings
