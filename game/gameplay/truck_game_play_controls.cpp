// The in-level buttons of the gameplay controller: pause and resume, restart, next and home,
// the control-set and camera switches, the vehicle's buttons, lights and the sound mark.
#include <glm/vec4.hpp>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/scene_names.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/core/sound_controller.h"
#include "game/gameplay/truck_game_play.h"

namespace game {

namespace {

// Not zero, so game time still creeps forward: ten real seconds advance it by one millisecond.
constexpr float kPausedTimeScale = 0.0001f;
// Level numbers start at 0, so this is the tenth level.
constexpr int32_t kLastLevel = 9;
// The readers of this preference only compare it with 0, so any other value would mark the help as
// dismissed just as well.
constexpr int32_t kHelpDismissed = 11;
// Which child of the vehicle holds the lights (as child 3): the passenger rickshaw and the
// cargo rickshaws are built differently.
constexpr size_t kPassengerLightsHolder = 12;
constexpr size_t kCargoLightsHolder = 11;
constexpr size_t kLightsChild = 3;

}  // namespace

void TruckGamePlay::PlayButtonSound() const {
    if (GameSounds) GameSounds->ButtonClick();
}

void TruckGamePlay::LoadScene(std::string_view scene) const {
    Scenes(GetWorld()).LoadScene(scene);
}

// Slows the game and shows the pause panel. ResumedClick, RestartClick, NextClick and HomeClick
// each set the time scale back to 1, and a new way out of the pause has to do the same.
void TruckGamePlay::PausedClick() {
    PlayButtonSound();
    AskAds(messages::kShowAdds);
    AskAds(messages::kShowBigBanner);
    GetWorld().Time().SetTimeScale(kPausedTimeScale);
    Show(PausedController, true);
}

void TruckGamePlay::ResumedClick() {
    AskAds(messages::kHideBigBanner);
    PlayButtonSound();
    GetWorld().Time().SetTimeScale(1.0f);
    Show(PausedController, false);
}

void TruckGamePlay::RestartClick() {
    Show(loading, true);
    PlayButtonSound();
    GetWorld().Time().SetTimeScale(1.0f);
    LoadScene(scenes::kGamePlay);
}

void TruckGamePlay::NextClick() {
    Show(loading, true);
    PlayButtonSound();
    GetWorld().Time().SetTimeScale(1.0f);
    // From level 8 this gives 9, and from 9 it stays at 9, so the last level is played again.
    LevelNo = std::min(LevelNo + 1, kLastLevel);
    Log().Write("next level " + std::to_string(LevelNo));
    Prefs(GetWorld()).Set(keys::kLockFrom, lockFrom);
    // Stored before the scene loads, because OnFirstFrame takes its level from this preference and
    // not from LevelNo.
    Prefs(GetWorld()).Set(keys::kSelectedTask, LevelNo);
    AskAds(messages::kHideBigBanner);
    LoadScene(scenes::kGamePlay);
}

void TruckGamePlay::HomeClick() {
    GetWorld().Time().SetTimeScale(1.0f);
    Show(loading, true);
    PlayButtonSound();
    LoadScene(scenes::kMainMenu);
    AskAds(messages::kHideBigBanner);
}

// All four objects are set from the old value of the flag, so the flip must stay last. When it is
// false, Arrow and SteeringIcon go on, Steering and ArrowIcon go off, and the flag becomes true.
void TruckGamePlay::ControllSwitch() {
    Show(Arrow, !isArrowControll);
    Show(Steering, isArrowControll);
    Show(ArrowIcon, isArrowControll);
    Show(SteeringIcon, !isArrowControll);
    isArrowControll = !isArrowControll;
}

// The first press closes the help card and stores the dismissal, which also keeps a pending
// inithelp from showing it. Later presses return at once.
void TruckGamePlay::CameraSwitch() {
    if (Prefs(GetWorld()).Get(keys::kFirstTimeHelp) != 0) return;
    Show(help, false);
    Prefs(GetWorld()).Set(keys::kFirstTimeHelp, kHelpDismissed);
}

void TruckGamePlay::TgleGear() {
    if (SelectedRickShaw) SelectedRickShaw->SendMessage(messages::kToggleGear);
}

void TruckGamePlay::RacePressed() {
    if (SelectedRickShaw) SelectedRickShaw->SendMessage(messages::kRaceDidPressed);
}

void TruckGamePlay::RaceUnPressed() {
    if (SelectedRickShaw) SelectedRickShaw->SendMessage(messages::kRaceDidUnPressed);
}

void TruckGamePlay::ShowLights() {
    Log().Write("lights");
    const size_t holderIndex = Prefs(GetWorld()).Get(keys::kSelectedBus) == 0 ? kPassengerLightsHolder : kCargoLightsHolder;
    engine::GameObject* holder = SelectedRickShaw ? SelectedRickShaw->Child(holderIndex) : nullptr;
    engine::GameObject* lights = holder ? holder->Child(kLightsChild) : nullptr;
    if (lights == nullptr) {
        // A vehicle built without that child has no lights to switch; reaching for them
        // would read past its children.
        Log().Write("lights: the vehicle has no child " + std::to_string(kLightsChild) + " of child " +
                    std::to_string(holderIndex));
        return;
    }
    // SirenFlage holds the state the next press will apply, not the current one. It starts true,
    // so unless the scene sets it otherwise the first press switches the lights on.
    lights->SetActive(SirenFlage);
    SirenFlage = !SirenFlage;
}

// Each press flips Count between 0 and 1. From the default 0, the first press hides SoundOnOff and
// tints the image green, and the second shows it and tints the image red. Any other authored Count
// leaves everything unchanged.
void TruckGamePlay::sounds() {
    static const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};
    auto tint = [&](const glm::vec4& colour) {
        if (!SoundImage) return;
        if (auto* image = SoundImage->GetComponent<engine::Image>()) image->SetColor(colour);
    };
    if (Count == 1) {
        Show(SoundOnOff, true);
        tint(kRed);
        Count = 0;
    } else if (Count == 0) {
        Show(SoundOnOff, false);
        tint(kGreen);
        Count = 1;
    }
}

void TruckGamePlay::DisSelectingVehicle() { CallRepeating("Stoppingehicle", 0.1f, 0.1f); }

void TruckGamePlay::Stoppingehicle() {}

}  // namespace game
