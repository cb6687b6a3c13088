/*
 * Saves the chosen environment as a number in the preferences and opens the level panel. The three
 * button handlers differ only in the number they give to Pick. CloseDialogue is the way out
 * without a choice: it saves nothing and brings back the vehicle panel with its rotation and 3D
 * objects.
 */
#include "game/menus/jeep_env_selection.h"

#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

using menus::Show;

namespace {

// These numbers are what Pick stores under keys::kJungle, so changing one changes the meaning of a
// choice already saved.
constexpr int32_t kForest = 0;
constexpr int32_t kSnow = 1;
constexpr int32_t kMountain = 2;

}  // namespace

void JeepEnvSelection::Describe(engine::ClassInfo<JeepEnvSelection>& c) {
    using T = JeepEnvSelection;
    c.Field("LevelSelection", &T::LevelSelection)
        .Field("AutoSelection", &T::AutoSelection)
        .Field("SelectionScene", &T::SelectionScene)
        .Field("RotationObj", &T::RotationObj)
        .Field("VehicleSelection3D", &T::VehicleSelection3D)
        .Operation("GreenEnvSelectButtonOnClick", &T::GreenEnvSelectButtonOnClick)
        .Operation("SnowEnvSelectButtonOnClick", &T::SnowEnvSelectButtonOnClick)
        .Operation("MountainSelection", &T::MountainSelection)
        .Operation("CloseDialogue", &T::CloseDialogue);
}

void JeepEnvSelection::OnFirstFrame() {
    // AutoSelection is not hidden with the others; it keeps the state the scene gave it until
    // CloseDialogue shows it.
    Show(LevelSelection, false);
    Show(SelectionScene, false);
    Show(RotationObj, false);
    Show(VehicleSelection3D, false);
}

void JeepEnvSelection::Pick(int32_t environment) {
    Prefs(GetWorld()).Set(keys::kJungle, environment);
    Show(LevelSelection, true);
}

void JeepEnvSelection::GreenEnvSelectButtonOnClick() {
    Pick(kForest);
}
void JeepEnvSelection::SnowEnvSelectButtonOnClick() {
    Pick(kSnow);
}
void JeepEnvSelection::MountainSelection() {
    Pick(kMountain);
}

void JeepEnvSelection::CloseDialogue() {
    Owner().SetActive(false);
    Show(AutoSelection, true);
    Show(RotationObj, true);
    Show(VehicleSelection3D, true);
}

}  // namespace game
