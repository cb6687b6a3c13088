/*
 * Turns the saved unlock flags into usable or locked level buttons, and starts a level by leaving
 * its number in shared state before the loading scene. The flags travel in two steps: OnCreate
 * reads the preferences into the level fields, then OnFirstFrame copies the fields into levelLocks
 * and adjusts the buttons. Index i means level i + 2 in the flags, in levelLocks and in buttons,
 * because level one has no flag.
 */
#include "game/menus/level_lock_manager.h"

#include <iterator>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/core/prefs.h"
#include "game/core/scene_names.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"
#include "game/menus/player_position_manager.h"

namespace game {

using L = LevelLockManager;

namespace {

// In the order of keys::kAlternativeLevels.
int32_t L::*const kFlags[] = {&L::levelTwo,   &L::levelThere, &L::levelFour,
                              &L::levelFive,  &L::levelSix,   &L::levelSeven,
                              &L::levelEight, &L::levelNine,  &L::levelTen};
// The loops below walk both tables with one counter, so a key added without its field, or the
// reverse, has to stop the build instead of reading past the shorter table.
static_assert(std::size(kFlags) == std::size(keys::kAlternativeLevels));

}  // namespace

void LevelLockManager::Describe(engine::ClassInfo<LevelLockManager>& c) {
    c.Field("levelTwo", &L::levelTwo)
        .Field("levelThere", &L::levelThere)
        .Field("levelFour", &L::levelFour)
        .Field("levelFive", &L::levelFive)
        .Field("levelSix", &L::levelSix)
        .Field("levelSeven", &L::levelSeven)
        .Field("levelEight", &L::levelEight)
        .Field("levelNine", &L::levelNine)
        .Field("levelTen", &L::levelTen)
        .Field("levelLocks", &L::levelLocks)
        .Field("buttons", &L::buttons)
        .Field("viewSlider", &L::viewSlider)
        .Field("slideValue", &L::slideValue)
        .Operation("startLevel", &L::startLevel)
        .Operation("backToMain", &L::backToMain)
        .Operation("moveLeft", &L::moveLeft)
        .Operation("moveRight", &L::moveRight);
}

void LevelLockManager::OnCreate() {
    for (size_t i = 0; i < std::size(kFlags); ++i)
        this->*kFlags[i] = Prefs(GetWorld()).Get(keys::kAlternativeLevels[i]);
}

void LevelLockManager::OnFirstFrame() {
    // The scene can bind levelLocks with another length, so it is resized to the nine flags before
    // being indexed.
    levelLocks.assign(std::size(kFlags), 0);
    for (size_t i = 0; i < std::size(kFlags); ++i) levelLocks[i] = this->*kFlags[i];
    for (size_t i = 0; i < levelLocks.size(); ++i) {
        engine::GameObject* button = menus::EntryAt(buttons, static_cast<int32_t>(i));
        if (!button) continue;
        // An open level loses the first child of its button and stays clickable; a locked one
        // keeps that child and stops taking presses. Entry 0 with a flag of 0 is logged as level
        // 2.
        if (levelLocks[i] != 0) {
            if (auto* mark = button->Child(0)) GetWorld().Destroy(*mark);
        } else {
            Log().Write("LevelLockManager: level " + std::to_string(i + 2) + " is locked");
            if (auto* press = button->GetComponent<engine::Button>()) press->SetInteractable(false);
        }
    }
}

void LevelLockManager::startLevel(int32_t levelNumber) {
    // Has to be set before the load, since PlayerPositionManager reads it on its first frame. It
    // is used there as a list index, so the first level is 0.
    GetWorld().Shared<PlayerPositionManagerShared>().currentLevel = levelNumber;
    Scenes(GetWorld()).LoadScene(scenes::kAlternativeLoading);
}

void LevelLockManager::backToMain() {
    Scenes(GetWorld()).LoadScene(scenes::kAlternativeStartMenu);
}

void LevelLockManager::moveLeft() {
    // Left adds and right subtracts: with slideValue 0.1, a slider at 0.5 goes to 0.6 here and to
    // 0.4 in moveRight.
    if (viewSlider) viewSlider->SetValue(viewSlider->Value() + slideValue);
}

void LevelLockManager::moveRight() {
    if (viewSlider) viewSlider->SetValue(viewSlider->Value() - slideValue);
}

}  // namespace game
