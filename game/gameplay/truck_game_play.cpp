/*
 * Sets a gameplay level up from the stored preferences and carries it through cargo losses to the
 * start of the completion sequence. OnCreate hides the target displays; OnFirstFrame then reads
 * the choices, settles the level, places the vehicle and schedules the delayed steps. Level set-up
 * has to precede vehicle set-up, because the vehicle takes its start position from
 * SelectedLevelInfo. The vehicle and cargo methods after that work on SelectedRickShaw, and
 * scheduled steps are named by strings that match the operations registered in Describe.
 */
#include "game/gameplay/truck_game_play.h"

#include "engine/assets/render_settings.h"
#include "engine/core/world.h"
#include "game/core/ad_facade.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/core/sound_controller.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void TruckGamePlay::Describe(engine::ClassInfo<TruckGamePlay>& c) {
    using T = TruckGamePlay;
    c.Field("LevelNo", &T::LevelNo)
        .Field("Levels", &T::Levels)
        .Field("SelectedLevelInfo", &T::SelectedLevelInfo)
        .Field("TLevels", &T::TLevels)
        .Field("isFreeMode", &T::isFreeMode)
        .Field("lockFrom", &T::lockFrom)
        .Field("coins", &T::coins)
        .Field("newStar", &T::newStar)
        .Field("earnedCoinCount", &T::earnedCoinCount)
        .Field("fLevelTCollider", &T::fLevelTCollider)
        .Field("RickShaws", &T::RickShaws)
        .Field("SelectedRickShaw", &T::SelectedRickShaw)
        .Field("isCargoAuto", &T::isCargoAuto)
        .Field("AutoPassenger", &T::AutoPassenger)
        .Field("FreePositions", &T::FreePositions)
        .Field("SirenFlage", &T::SirenFlage)
        .Field("SelectedAssets", &T::SelectedAssets)
        .Field("assetsIcon", &T::assetsIcon)
        .Field("targetController", &T::targetController)
        .Field("maxtarget", &T::maxtarget)
        .Field("currenttarget", &T::currenttarget)
        .Field("TargetText", &T::TargetText)
        .Field("ObjectTarget", &T::ObjectTarget)
        .Field("PhotoTarget", &T::PhotoTarget)
        .Field("CheckPointTarget", &T::CheckPointTarget)
        .Field("ObjectiveText", &T::ObjectiveText)
        .Field("MainObjectiveText", &T::MainObjectiveText)
        .Field("HelpTextController", &T::HelpTextController)
        .Field("help", &T::help)
        .Field("flash", &T::flash)
        .Field("timerControler", &T::timerControler)
        .Field("pakingController", &T::pakingController)
        .Field("GameCompleteController", &T::GameCompleteController)
        .Field("GameOverController", &T::GameOverController)
        .Field("PausedController", &T::PausedController)
        .Field("OutOfFuelController", &T::OutOfFuelController)
        .Field("TimesUpController", &T::TimesUpController)
        .Field("gameCompleteStars", &T::gameCompleteStars)
        .Field("EarnedCoinText", &T::EarnedCoinText)
        .Field("RateUsDlg", &T::RateUsDlg)
        .Field("loading", &T::loading)
        .Field("isArrowControll", &T::isArrowControll)
        .Field("Arrow", &T::Arrow)
        .Field("Steering", &T::Steering)
        .Field("ArrowIcon", &T::ArrowIcon)
        .Field("SteeringIcon", &T::SteeringIcon)
        .Field("cameraSelection", &T::cameraSelection)
        .Field("SoundOnOff", &T::SoundOnOff)
        .Field("SoundImage", &T::SoundImage)
        .Field("Count", &T::Count)
        .Field("Forest", &T::Forest)
        .Field("SunSet", &T::SunSet)
        .Field("Mountain", &T::Mountain)
        .Field("GameSounds", &T::GameSounds)
        .Field("BustedController", &T::BustedController)
        .Field("BlackOut", &T::BlackOut)
        .Field("aListener", &T::aListener)
        .Field("TimeObj", &T::TimeObj)
        .Field("GameDriveControlls", &T::GameDriveControlls)
        .Field("addnum", &T::addnum)
        .Field("isRickShawDriveModeEnabled", &T::isRickShawDriveModeEnabled);
    // Delayed calls such as CallLater("inithelp", ...) name their method by these strings, so a
    // renamed operation needs its callers changed with it.
    c.Operation("InitJeep", &T::InitJeep)
        .Operation("InitValues", &T::InitValues)
        .Operation("InitRickShaw", &T::InitRickShaw)
        .Operation("InitFreeModeRickShaw", &T::InitFreeModeRickShaw)
        .Operation("InitLevels", &T::InitLevels)
        .Operation("ManageLevels", &T::ManageLevels)
        .Operation("inithelp", &T::inithelp)
        .Operation("SetRain", &T::SetRain)
        .Operation("InitCameraSel", &T::InitCameraSel)
        .Operation("initPlayerPosition", &T::initPlayerPosition)
        .Operation("SelectingVehicle", &T::SelectingVehicle)
        .Operation("StartCheckPointTargetTimer", &T::StartCheckPointTargetTimer)
        .Operation("StartObjectTargetTimer", &T::StartObjectTargetTimer)
        .Operation("initRickShawAssets", &T::initRickShawAssets)
        .Operation("ResetTarget", &T::ResetTarget)
        .Operation("TuKhichMeriPhoto", &T::TuKhichMeriPhoto)
        .Operation("JeepGameCompleted", &T::JeepGameCompleted)
        .Operation("ShowGameComplete", &T::ShowGameComplete)
        .Operation("MangingStars", &T::MangingStars)
        .Operation("FinalGameComplete", &T::FinalGameComplete)
        .Operation("GameOver", &T::GameOver)
        .Operation("LevelLostBy", &T::LevelLostBy)
        .Operation("TimesUp", &T::TimesUp)
        .Operation("OutOfFuel", &T::OutOfFuel)
        .Operation("Rate_Us", &T::Rate_Us)
        .Operation("Rate_No", &T::Rate_No)
        .Operation("PausedClick", &T::PausedClick)
        .Operation("ResumedClick", &T::ResumedClick)
        .Operation("RestartClick", &T::RestartClick)
        .Operation("NextClick", &T::NextClick)
        .Operation("HomeClick", &T::HomeClick)
        .Operation("ControllSwitch", &T::ControllSwitch)
        .Operation("CameraSwitch", &T::CameraSwitch)
        .Operation("TgleGear", &T::TgleGear)
        .Operation("RacePressed", &T::RacePressed)
        .Operation("RaceUnPressed", &T::RaceUnPressed)
        .Operation("ShowLights", &T::ShowLights)
        .Operation("sounds", &T::sounds)
        .Operation("DisSelectingVehicle", &T::DisSelectingVehicle)
        .Operation("Stoppingehicle", &T::Stoppingehicle);
}

void TruckGamePlay::Show(const engine::ObjectRef& object, bool shown) const {
    if (object) object->SetActive(shown);
}

// Requests are dropped while ads is unset. OnFirstFrame fills it from the shared slot, so nothing
// asked before that gets through.
void TruckGamePlay::AskAds(const engine::MessageName& operation) const {
    if (ads) ads->SendMessage(operation);
}

void TruckGamePlay::OnCreate() { InitJeep(); }

// Runs at creation, ahead of InitLevels, which later switches on just the displays that the chosen
// level uses.
void TruckGamePlay::InitJeep() {
    Show(ObjectTarget, false);
    Show(PhotoTarget, false);
    Show(CheckPointTarget, false);
}

void TruckGamePlay::InitValues() {
    Show(TimesUpController, false);
    Show(OutOfFuelController, false);
    Show(GameOverController, false);
    Show(GameCompleteController, false);
    Show(PausedController, false);
    isRickShawDriveModeEnabled = false;
}

// The set-up of a level, in the order the game has always run it.
void TruckGamePlay::OnFirstFrame() {
    // Has to come before the first AskAds below, which would otherwise send nothing.
    ads = GetWorld().Shared<AdFacadeSlot>().facade;

    const int32_t jungle = Prefs(GetWorld()).Get(keys::kJungle);
    Log().Write("Jungle " + std::to_string(jungle));
    // Only 0, 1 and 2 select a sky; with another stored value, or without render settings, the sky
    // stays as it was.
    if (auto* render = GetWorld().Service<engine::RenderSettings>()) {
        if (jungle == 0) render->sky = Forest;
        else if (jungle == 1) render->sky = SunSet;
        else if (jungle == 2) render->sky = Mountain;
    }
    AskAds(messages::kHideBigBanner);
    Show(flash, false);
    Show(help, false);

    LevelNo = Prefs(GetWorld()).Get(keys::kSelectedTask);
    Log().Write("SelectedTask " + std::to_string(LevelNo));
    // The sign is tested first because a negative number cast to size_t would become huge. With
    // ten levels, a stored 10 or -1 becomes 0, while 9 is kept.
    if (LevelNo < 0 || static_cast<size_t>(LevelNo) >= Levels.size()) {
        // A stored level the table does not have would read past it; play the first level.
        Log().Write("SelectedTask " + std::to_string(LevelNo) + " is not in the level table; playing level 0");
        LevelNo = 0;
    }
    isFreeMode = Prefs(GetWorld()).Get(keys::kFreeMode) == 1;
    earnedCoinCount = 0;
    Show(loading, false);
    // A first value only: InitRickShaw sets it again from the vehicle's index, where each one but
    // vehicle 0 counts as cargo. A stored 2 gives false here and true there, if the list has a
    // vehicle 2.
    isCargoAuto = Prefs(GetWorld()).Get(keys::kSelectedBus) == 1;

    // Must be set before the possible ControllSwitch below, which reads the flag and flips it.
    // From true, the switch shows Steering, keeps ArrowIcon on and leaves the flag false.
    isArrowControll = true;
    Show(Arrow, false);
    Show(Steering, false);
    Show(ArrowIcon, true);
    Show(SteeringIcon, false);
    // The steering wheel chosen on the settings panel: the switch the in-level button makes.
    if (Prefs(GetWorld()).Get(keys::kControlSet) == 1) ControllSwitch();
    Show(targetController, false);
    // Tested after LevelNo has been corrected, so a stored level outside the table also gets the
    // first level's collider.
    if (fLevelTCollider) {
        fLevelTCollider->SetActive(false);
        if (LevelNo == 0) fLevelTCollider->SetActive(true);
    }
    InitValues();
    Show(HelpTextController, true);
    Log().Write("SelectedBus " + std::to_string(Prefs(GetWorld()).Get(keys::kSelectedBus)));

    // InitLevels goes first because InitRickShaw reads RickShawPosition from the level it selects.
    // Free mode has no level entry: InitRickShaw reduces the list to the chosen vehicle, and
    // InitFreeModeRickShaw then places what is left.
    if (!isFreeMode) {
        InitLevels();
        InitRickShaw();
    } else {
        Log().Write("Free Mode");
        InitRickShaw();
        InitFreeModeRickShaw();
    }
    Show(timerControler, false);
    Show(pakingController, false);
    // The preference is read again when the call comes due, since it can change during the ten
    // seconds.
    if (Prefs(GetWorld()).Get(keys::kFirstTimeHelp) == 0) CallLater("inithelp", 10.0f);
    SetRain();
}

// Keeps the chosen vehicle and destroys the others. List positions stay fixed, so an index still
// means the same vehicle afterwards. With three vehicles and a stored 1, entries 0 and 2 are
// destroyed and cleared, and entry 1 becomes SelectedRickShaw.
void TruckGamePlay::InitRickShaw() {
    int32_t chosen = Prefs(GetWorld()).Get(keys::kSelectedBus);
    if (chosen < 0 || static_cast<size_t>(chosen) >= RickShaws.size()) {
        // Destroying every vehicle would leave the player nothing to drive; take the first.
        Log().Write("SelectedBus " + std::to_string(chosen) + " is not in the vehicle list; using vehicle 0");
        chosen = 0;
    }
    for (size_t i = 0; i < RickShaws.size(); ++i) {
        engine::ObjectRef& vehicle = RickShaws[i];
        if (static_cast<int32_t>(i) == chosen) {
            isCargoAuto = i != 0;
            // An unset entry leaves SelectedRickShaw untouched, though isCargoAuto already follows
            // the index.
            if (!vehicle) continue;
            vehicle->SetActive(true);
            SelectedRickShaw = vehicle;
            // In free mode the position is left to InitFreeModeRickShaw; a level without a
            // position object leaves the vehicle where the scene put it.
            if (!isFreeMode && SelectedLevelInfo.RickShawPosition) {
                vehicle->SetPosition(SelectedLevelInfo.RickShawPosition->Position());
                vehicle->SetRotation(SelectedLevelInfo.RickShawPosition->Rotation());
            }
        } else {
            if (vehicle) GetWorld().Destroy(*vehicle);
            // Clearing the entry lets later loops skip it, without shifting the entries behind it.
            vehicle = {};
        }
    }
}

// Relies on InitRickShaw having run: it has cleared the other entries, so the loop finds the one
// vehicle left. Run on a full list, it would activate each vehicle and leave the last one
// selected.
void TruckGamePlay::InitFreeModeRickShaw() {
    for (size_t i = 0; i < RickShaws.size(); ++i) {
        engine::ObjectRef& vehicle = RickShaws[i];
        if (!vehicle) continue;
        vehicle->SetActive(true);
        SelectedRickShaw = vehicle;
        // The draw does not depend on how many points are authored, so the index is checked
        // against FreePositions before use. With four points, a draw of 6 leaves the vehicle in
        // place and writes a line to the trace.
        const int32_t start = Rng().Range(0, 10);
        if (static_cast<size_t>(start) < FreePositions.size() && FreePositions[static_cast<size_t>(start)]) {
            const engine::GameObject& point = *FreePositions[static_cast<size_t>(start)];
            vehicle->SetPosition(point.Position());
            vehicle->SetRotation(point.Rotation());
        } else {
            Log().Write("free-mode start point " + std::to_string(start) + " is missing; the vehicle stays put");
        }
        // False here means vehicle 0, whose first three children are its passengers. They are
        // switched off one by one, and AutoPassenger ends up as the last of them that exists.
        if (!isCargoAuto) {
            for (size_t child = 0; child < 3; ++child) {
                if (engine::GameObject* passenger = vehicle->Child(child)) {
                    passenger->SetActive(false);
                    AutoPassenger = passenger->Ref();
                }
            }
        }
    }
}

// Takes the level's data from the table and shows its displays. LevelNo must already be within
// Levels, as OnFirstFrame arranges, because it is used as an index without a check here.
void TruckGamePlay::InitLevels() {
    ManageLevels();
    if (isFreeMode) return;
    Log().Write("LevelNo " + std::to_string(LevelNo));
    // A copy, so the level's table entry is not affected by changes to SelectedLevelInfo.
    // InitRickShaw, the checkpoint timer and the cargo set-up all read it from here.
    SelectedLevelInfo = Levels[static_cast<size_t>(LevelNo)];
    if (ObjectiveText) ObjectiveText->SetText(SelectedLevelInfo.LevelHelpText);
    if (MainObjectiveText) MainObjectiveText->SetText(SelectedLevelInfo.ObjectiveText);
    // The three flags are independent tests, so one level can show several displays at once.
    if (SelectedLevelInfo.isObjectCollection) {
        Show(ObjectTarget, true);
        CallLater("StartObjectTargetTimer", 2.0f);
    }
    if (SelectedLevelInfo.isPhotoCaptured) Show(PhotoTarget, true);
    if (SelectedLevelInfo.isCheckpoint) {
        Show(CheckPointTarget, true);
        CallLater("StartCheckPointTargetTimer", 2.0f);
    }
}

// Keeps the scene group whose index is LevelNo and destroys the rest; with LevelNo 3, TLevels[3]
// is shown and the others are cleared. If the list is too short to hold LevelNo, no group remains.
void TruckGamePlay::ManageLevels() {
    for (size_t i = 0; i < TLevels.size(); ++i) {
        engine::ObjectRef& group = TLevels[i];
        if (static_cast<int32_t>(i) == LevelNo) {
            Show(group, true);
        } else {
            if (group) GetWorld().Destroy(*group);
            group = {};
        }
    }
}

// The card is due ten seconds in; a player who switched the camera before then has dismissed it
// already, and a card shown after that could no longer be closed.
void TruckGamePlay::inithelp() {
    if (Prefs(GetWorld()).Get(keys::kFirstTimeHelp) != 0) return;
    Show(help, true);
}

void TruckGamePlay::SetRain() {
    Log().Write(Prefs(GetWorld()).Get(keys::kRainSet) == 1 ? "Rain is on" : "Rain is off");
}

// Needs SelectedRickShaw, so it has an effect only after InitRickShaw has chosen a vehicle; the
// vehicle travels as the message's argument.
void TruckGamePlay::InitCameraSel() {
    if (cameraSelection && SelectedRickShaw) cameraSelection->SendMessage(messages::kSelectedCamera, SelectedRickShaw);
}

void TruckGamePlay::initPlayerPosition(engine::GameObject*) {}

void TruckGamePlay::SelectingVehicle(int32_t) {}

// Called two seconds after InitLevels for checkpoint levels. The countdown is expected on the
// first child of CheckPointTarget. If the message reaches Timer::StartTimer, LTime counts
// sixtieths of a second, so 3600 is one minute.
void TruckGamePlay::StartCheckPointTargetTimer() {
    if (!CheckPointTarget) return;
    if (engine::GameObject* timer = CheckPointTarget->Child(0))
        timer->SendMessage(messages::kStartTimer, engine::Value(SelectedLevelInfo.LTime));
}

void TruckGamePlay::StartObjectTargetTimer() {}

void TruckGamePlay::ShowCargoCount() const { ShowCount(TargetText, currenttarget, maxtarget); }

// Picks the cargo set the level asks for. The vehicle's first child holds the sets, and the one at
// selectedAssetsIndex goes on together with its icon while the others go off. With four sets and
// index 2, set 2 and icon 2 are shown. An index that matches no set switches them all off and
// leaves SelectedAssets and the counters as they were.
void TruckGamePlay::initRickShawAssets() {
    if (SelectedRickShaw) {
        if (engine::GameObject* container = SelectedRickShaw->Child(0)) {
            bool found = false;
            for (size_t i = 0; i < container->ChildCount(); ++i) {
                const bool chosen = static_cast<int32_t>(i) == SelectedLevelInfo.selectedAssetsIndex;
                container->Child(i)->SetActive(chosen);
                // The icon list may be shorter than the list of sets; a set without an icon is
                // still switched.
                if (i < assetsIcon.size()) Show(assetsIcon[i], chosen);
                if (chosen) {
                    SelectedAssets = container->Child(i)->Ref();
                    found = true;
                }
            }
            if (found) {
                // Each child of the set is one piece of cargo, so a set of six starts the counter
                // at "6 / 6".
                maxtarget = currenttarget = static_cast<int32_t>(SelectedAssets->ChildCount());
                ShowCargoCount();
            }
        }
    }
    if (!isCargoAuto) Show(targetController, false);
}

// Takes one piece of cargo off the count and ends the level when none is left. From "2 / 6", one
// call shows "1 / 6" and the next shows "0 / 6" and ends the level.
void TruckGamePlay::ResetTarget() {
    --currenttarget;
    ShowCargoCount();
    // The test also catches a count that was never filled: the first loss takes 0 to -1 and ends
    // the level.
    if (currenttarget <= 0) {
        // The cause has to be recorded before GameOver, as the ending panel picks its reason by
        // it.
        lostBy_ = "Cargo";
        GameOver();
    }
}

void TruckGamePlay::TuKhichMeriPhoto() {
    if (GameSounds && GameSounds->photoAudioSource) GameSounds->photoAudioSource->Play();
}

// Starts a chain of two half-second delays: ShowGameComplete after the first, FinalGameComplete
// after the second. The flag is set at once rather than after the delay, because the countdown can
// still run out in between.
void TruckGamePlay::JeepGameCompleted() {
    completed_ = true;
    CallLater("ShowGameComplete", 0.5f);
}

// The final step is only queued here, so MangingStars runs first and FinalGameComplete follows
// half a second later.
void TruckGamePlay::ShowGameComplete() {
    CallLater("FinalGameComplete", 0.5f);
    MangingStars();
}

}  // namespace game
