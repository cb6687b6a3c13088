/*
 * Translates between the stored volume numbers and the loudness the engine uses. SetVolumePercent
 * and VolumePercent are inverses over 0 to 100, and ApplyVolumes copies the result into the sound
 * service. Storing a new volume is not heard until ApplyVolumes runs again.
 */
#include "game/core/user_settings.h"

#include <algorithm>

#include "engine/audio/sound_volumes.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"

namespace game::settings {

namespace {

// 0 is what a never-written key reads, so silence needs a value of its own.
constexpr int32_t kSilent = -1;

}  // namespace

int32_t VolumePercent(const engine::SettingsStore& store, std::string_view key) {
    const int32_t stored = store.Get(key);
    if (stored == 0) return 100;
    if (stored == kSilent) return 0;
    // Limits values that SetVolumePercent would not have written: 150 reads as 100, and -7 as 0.
    return std::clamp(stored, 0, 100);
}

void SetVolumePercent(engine::SettingsStore& store, std::string_view key, int32_t percent) {
    percent = std::clamp(percent, 0, 100);
    // A chosen 0 is stored as -1, since a stored 0 would read back as 100. An input of -5 is first
    // clamped to 0, so it is stored as -1 too.
    store.Set(key, percent == 0 ? kSilent : percent);
}

void ApplyVolumes(engine::World& world) {
    auto* volumes = world.Service<engine::SoundVolumes>();
    if (!volumes) return;
    const engine::SettingsStore& store = Store(world);
    // The float divisor matters: 35 becomes 0.35, where integer division would give 0 for anything
    // below 100.
    volumes->music = VolumePercent(store, keys::kMusicVolume) / 100.0f;
    volumes->effects = VolumePercent(store, keys::kEffectsVolume) / 100.0f;
}

}  // namespace game::settings
