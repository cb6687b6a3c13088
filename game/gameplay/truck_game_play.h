#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"
#include "game/gameplay/level_info_rick_shaw.h"

namespace engine {
class MessageName;
class SettingsBatch;
}

namespace game {

class SoundController;

// The controller of the gameplay scene, on the object "GamePlayController" tagged "Gameplay".
// It sets the level up from the choices the menus stored, hears the level-end messages of the
// targets, triggers and countdown, and runs the level-end panels and rewards.
class TruckGamePlay : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TruckGamePlay>& c);
    TruckGamePlay();
    ~TruckGamePlay() override;
    // Counts the controllers made and destroyed: while it and the world's hierarchy stay the
    // same, a search of the scene for the controller finds the same one.
    static uint64_t Generation();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Set-up.
    void InitJeep();
    void InitValues();
    void InitRickShaw();
    void InitFreeModeRickShaw();
    void InitLevels();
    void ManageLevels();
    void inithelp();
    void SetRain();
    void InitCameraSel();
    void initPlayerPosition(engine::GameObject* driver);
    void SelectingVehicle(int32_t vehicle);

    // Targets and cargo.
    void StartCheckPointTargetTimer();
    void StartObjectTargetTimer();
    void initRickShawAssets();
    void ResetTarget();
    void TuKhichMeriPhoto();
    void JeepGameCompleted();
    void ShowGameComplete();

    // Level end.
    void MangingStars();
    void FinalGameComplete();
    void GameOver();
    // What lost the level ("Caught", "Traffic", "Cargo", ...), told just before the ending: the
    // ending panel shows the child of its "Reasons" object of that name, or "Other".
    void LevelLostBy(std::string cause);
    void TimesUp();
    void OutOfFuel();
    void Rate_Us();
    void Rate_No();

    // In-level buttons.
    void PausedClick();
    void ResumedClick();
    void RestartClick();
    void NextClick();
    void HomeClick();
    void ControllSwitch();
    void CameraSwitch();
    void TgleGear();
    void RacePressed();
    void RaceUnPressed();
    void ShowLights();
    void sounds();
    void DisSelectingVehicle();
    void Stoppingehicle();

    // Level and progress.
    int32_t LevelNo = 0;
    std::vector<LevelInfoRickShaw> Levels;
    LevelInfoRickShaw SelectedLevelInfo;
    std::vector<engine::ObjectRef> TLevels;
    bool isFreeMode = false;
    int32_t lockFrom = 0;
    int32_t coins = 0;
    int32_t newStar = 0;
    int32_t earnedCoinCount = 0;
    engine::ObjectRef fLevelTCollider;

    // Vehicle and cargo.
    std::vector<engine::ObjectRef> RickShaws;
    engine::ObjectRef SelectedRickShaw;
    bool isCargoAuto = false;
    engine::ObjectRef AutoPassenger;
    std::vector<engine::ObjectRef> FreePositions;
    bool SirenFlage = true;
    engine::ObjectRef SelectedAssets;
    std::vector<engine::ObjectRef> assetsIcon;
    engine::ObjectRef targetController;
    int32_t maxtarget = 0;
    int32_t currenttarget = 0;
    engine::Ref<engine::Label> TargetText;

    // Objective display.
    engine::ObjectRef ObjectTarget, PhotoTarget, CheckPointTarget;
    engine::Ref<engine::Label> ObjectiveText, MainObjectiveText;
    engine::ObjectRef HelpTextController, help, flash, timerControler, pakingController;

    // Panels.
    engine::ObjectRef GameCompleteController, GameOverController, PausedController, OutOfFuelController,
        TimesUpController, gameCompleteStars, RateUsDlg, loading;
    engine::Ref<engine::Label> EarnedCoinText;

    // Controls.
    bool isArrowControll = false;
    engine::ObjectRef Arrow, Steering, ArrowIcon, SteeringIcon, cameraSelection, SoundOnOff, SoundImage;
    int32_t Count = 0;

    // Environment.
    engine::Asset<engine::AssetKind::Sky> Forest{"Forest"}, SunSet{"SunSet"}, Mountain{"Mountain"};

    // Services.
    engine::ObjectRef ads;
    engine::Ref<SoundController> GameSounds;

    // Authored by scenes but read by no operation.
    engine::ObjectRef BustedController, BlackOut, aListener, TimeObj, GameDriveControlls;
    int32_t addnum = 0;
    bool isRickShawDriveModeEnabled = false;

private:
    void Show(const engine::ObjectRef& object, bool shown) const;
    void ShowCargoCount() const;
    void PlayButtonSound() const;
    void AskAds(const engine::MessageName& operation) const;
    void LoadScene(std::string_view scene) const;

    // Holds the level's rewards from the star step to the end of the completion, so they reach
    // the disk together: a crash between them must not pay shop coins without the unlock.
    std::unique_ptr<engine::SettingsBatch> results_;
    void OpenResults();
    void CloseResults();

    // Set once the level is won, so that a countdown still running behind the completion
    // cannot turn it into a time's-up.
    bool completed_ = false;

    std::string lostBy_;
    void ShowEnding(const engine::ObjectRef& panel) const;
};

}  // namespace game
