#pragma once

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"
#include "engine/ui/label.h"

namespace game {

// The hub panel of the menu scene: the shop balance, the way on to the vehicle panel, settings,
// store links, the menu sound switch and the exit dialog. While it is shown it asks the promotion
// components for their house ad and icons.
class Main_Menu : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Main_Menu>& c);

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void PlayClick();
    void SettingClick();
    void FreeClick();
    void MoreAppsClick();
    void RateUs();
    void sounds();
    void GameExit();
    void Yes();
    void no();

    engine::ObjectRef Mainmenu, BusSelection, EnvSelection, LevelSelection, Loading,
        SettingController, blackOut, RotationObj, VehicleSlection3D;
    engine::Ref<engine::Label> TotalCoins;
    engine::ObjectRef GameSounds, SoundOnOff, SoundImage;
    int32_t Count = 0;
    engine::ObjectRef gameexit;
    engine::ObjectRef jparcing;    // carries jsonParsing
    engine::ObjectRef chartboost;  // carries ChartboostManager

private:
    engine::Sequence LoadingScreen();
    engine::Sequence soundImage();
    void OpenLink(const std::string& link, const char* what);
};

}  // namespace game
