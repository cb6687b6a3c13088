/*
 * Builds sound sources for other components and resets the first-time flag. CreateAudioSource adds
 * the component, then sets it up partly through its methods and partly through AuthorSwitch, which
 * writes boolean fields by name. A failure is logged rather than thrown, so a scene goes on
 * without the sound.
 */
#include "game/core/game_constants.h"

#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"

namespace game {

namespace {

// AudioSource takes these switches only as authored fields, so they are set the way a scene
// sets them: through the class's own field table.
void AuthorSwitch(engine::AudioSource& source, std::string_view field, bool value) {
    // The lookup is by text at run time, so a renamed engine field shows up as a log line here and
    // not as a build error.
    const engine::FieldInfo* info = source.Class().FindField(field);
    // Comparing the type descriptor is what makes the cast to bool* below valid; a field of
    // another type is refused.
    if (info == nullptr || info->type != &engine::TypeOf<bool>()) {
        source.Log().Write("GameConstants: AudioSource has no switch " + std::string(field));
        return;
    }
    *static_cast<bool*>(info->In(&source)) = value;
}

}  // namespace

engine::AudioSource* GameConstants::CreateAudioSource(const engine::AssetName& clip,
                                                      engine::GameObject& target) {
    // Each call adds a new source, so a caller should keep the pointer rather than ask again for
    // the same clip.
    auto* source = target.AddComponent<engine::AudioSource>();
    if (source == nullptr) {
        target.GetWorld().Log().Write("GameConstants: AudioSource is not registered, no sound on " +
                                      target.Name());
        return nullptr;
    }
    source->SetClip(clip.Name());
    AuthorSwitch(*source, "playOnAwake", false);
    source->SetLoop(false);
    AuthorSwitch(*source, "linearRolloff", true);
    // Stopping comes last, so the source is handed over silent and sounds once the caller plays
    // it.
    source->Stop();
    return source;
}

// Writes the FirstTime key alone; progress, settings and Statics keep their values. Since 0 is
// also what an unwritten key reads, the game cannot tell a reset from a first run.
void GameConstants::ResetAll(engine::World& world) {
    Prefs(world).Set(keys::kFirstTime, 0);
}

}  // namespace game
