/*
 * Pairs each in-level panel with the world's time scale: opening one sets the scale to 0, and
 * resuming or leaving by scene name sets it back to 1. Both outcomes of a level run through
 * EndPanel, and both exits to another scene run through LeaveLevel. restartGame loads the active
 * scene directly and leaves the time scale to OnCreate, which sets it to 1 when the manager is
 * created again. The level number lives in shared state, so it survives the scene change that
 * nextLevel starts.
 */
#include "game/menus/game_manager.h"

#include <iterator>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/prefs.h"
#include "game/core/scene_names.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"
#include "game/menus/player_position_manager.h"

namespace game {

using menus::Show;

void GameManager::Describe(engine::ClassInfo<GameManager>& c) {
    using T = GameManager;
    c.Field("pauseMenu", &T::pauseMenu)
        .Field("levelFailedMenu", &T::levelFailedMenu)
        .Field("levelCompleteMenu", &T::levelCompleteMenu)
        .Field("levelCompleteSound", &T::levelCompleteSound)
        .Field("levelFailSound", &T::levelFailSound)
        .Field("mAudioSource", &T::mAudioSource)
        .Operation("pauseGame", &T::pauseGame)
        .Operation("resumeGame", &T::resumeGame)
        .Operation("restartGame", &T::restartGame)
        .Operation("levelFailed", &T::levelFailed)
        .Operation("levelComplete", &T::levelComplete)
        .Operation("nextLevel", &T::nextLevel)
        .Operation("backToMain", &T::backToMain);
}

void GameManager::OnCreate() {
    GetWorld().Time().SetTimeScale(1.0f);
    Show(pauseMenu, false);
    Show(levelFailedMenu, false);
    Show(levelCompleteMenu, false);
    // Replaces whatever the scene bound to this field with the source found in the world. EndPanel
    // tests the reference, so without a source the panel still opens, silently.
    mAudioSource = engine::MakeRef(GetWorld().FindComponent<engine::AudioSource>());
}

void GameManager::pauseGame() {
    Show(pauseMenu, true);
    GetWorld().Time().SetTimeScale(0.0f);
}

void GameManager::resumeGame() {
    Show(pauseMenu, false);
    GetWorld().Time().SetTimeScale(1.0f);
}

void GameManager::restartGame() {
    engine::SceneManager& scenes = Scenes(GetWorld());
    scenes.LoadScene(scenes.ActiveSceneIndex());
}

void GameManager::EndPanel(const engine::ObjectRef& panel, const Clip& sound) {
    Show(panel, true);
    if (mAudioSource) mAudioSource->PlayOneShot(sound);
    GetWorld().Time().SetTimeScale(0.0f);
}

void GameManager::levelFailed() {
    EndPanel(levelFailedMenu, levelFailSound);
}
void GameManager::levelComplete() {
    EndPanel(levelCompleteMenu, levelCompleteSound);
}

void GameManager::nextLevel() {
    int32_t& level = GetWorld().Shared<PlayerPositionManagerShared>().currentLevel;
    // The flag is set with the old number and only then is the number raised. Finishing level 0
    // sets entry 0, the flag of level two, and currentLevel becomes 1.
    unlockLevels(level);
    ++level;
    LeaveLevel(scenes::kAlternativeLoading);
}

void GameManager::LeaveLevel(std::string_view scene) {
    // The end panels stop time; a scene left at time scale 0 would freeze the next one's waits.
    GetWorld().Time().SetTimeScale(1.0f);
    Scenes(GetWorld()).LoadScene(scene);
}

void GameManager::unlockLevels(int32_t level) {
    // The table has nine flags for levels two to ten, so level 8 sets the last one and level 9,
    // the tenth, has nothing further to open.
    if (level < 0 || static_cast<size_t>(level) >= std::size(keys::kAlternativeLevels)) return;
    Prefs(GetWorld()).Set(keys::kAlternativeLevels[level], 1);
}

void GameManager::backToMain() {
    LeaveLevel(scenes::kAlternativeStartMenu);
}

}  // namespace game
