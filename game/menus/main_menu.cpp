/*
 * Moves the menu between its panels by switching the bound scene objects on and off, and hands
 * links and quitting to world services. OnFirstFrame sets the starting state and launches two
 * sequences that run side by side: one covers the menu with blackOut for three seconds, the other
 * reveals the sound image after one. Services are looked up at each click, so a click whose
 * service is absent opens or quits nothing. The messages to the promotion objects follow the
 * enabling and disabling of this component, not a button.
 */
#include "game/menus/main_menu.h"

#include "engine/core/world.h"
#include "engine/services/app_identity.h"
#include "engine/services/link_opener.h"
#include "engine/services/quit_request.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

using menus::Show;

void Main_Menu::Describe(engine::ClassInfo<Main_Menu>& c) {
    using T = Main_Menu;
    c.Field("Mainmenu", &T::Mainmenu)
        .Field("BusSelection", &T::BusSelection)
        .Field("EnvSelection", &T::EnvSelection)
        .Field("LevelSelection", &T::LevelSelection)
        .Field("Loading", &T::Loading)
        .Field("SettingController", &T::SettingController)
        .Field("blackOut", &T::blackOut)
        .Field("RotationObj", &T::RotationObj)
        .Field("VehicleSlection3D", &T::VehicleSlection3D)
        .Field("TotalCoins", &T::TotalCoins)
        .Field("GameSounds", &T::GameSounds)
        .Field("SoundOnOff", &T::SoundOnOff)
        .Field("SoundImage", &T::SoundImage)
        .Field("Count", &T::Count)
        .Field("gameexit", &T::gameexit)
        .Field("jparcing", &T::jparcing)
        .Field("chartboost", &T::chartboost)
        .Operation("PlayClick", &T::PlayClick)
        .Operation("SettingClick", &T::SettingClick)
        .Operation("FreeClick", &T::FreeClick)
        .Operation("MoreAppsClick", &T::MoreAppsClick)
        .Operation("RateUs", &T::RateUs)
        .Operation("sounds", &T::sounds)
        .Operation("GameExit", &T::GameExit)
        .Operation("Yes", &T::Yes)
        .Operation("no", &T::no);
}

void Main_Menu::OnEnable() {
    menus::Send(chartboost, messages::kShowChartBoost);
    menus::Send(jparcing, messages::kShowIcons);
}

void Main_Menu::OnDisable() {
    // Only the icons are withdrawn; the chartboost object is sent nothing here.
    menus::Send(jparcing, messages::kHideIcons);
}

void Main_Menu::OnFirstFrame() {
    // Mainmenu and gameexit are not in this list and keep the state the scene gave them. The list
    // holds pointers, so no reference is copied.
    for (const auto* panel : {&RotationObj, &VehicleSlection3D, &SettingController, &BusSelection,
                              &EnvSelection, &LevelSelection, &Loading})
        Show(*panel, false);
    // The balance is read once, so a later change to the saved coins does not reach the label
    // through this class.
    if (TotalCoins)
        TotalCoins->SetText(std::to_string(Prefs(GetWorld()).Get(keys::kBusTotalCoins)));
    StartSequence(LoadingScreen());
    // Hidden before its sequence starts, so that the image stays off for the whole second
    // soundImage waits.
    menus::SetImageShown(SoundImage, false);
    StartSequence(soundImage());
}

engine::Sequence Main_Menu::LoadingScreen() {
    Show(blackOut, true);
    co_await engine::Wait(3.0f);
    Show(blackOut, false);
}

engine::Sequence Main_Menu::soundImage() {
    co_await engine::Wait(1.0f);
    menus::SetImageShown(SoundImage, true);
}

void Main_Menu::PlayClick() {
    Show(BusSelection, true);
    Show(Mainmenu, false);
    Show(RotationObj, true);
    Show(VehicleSlection3D, true);
    // This disables just the image component; the object carrying it stays active.
    menus::SetImageShown(SoundImage, false);
}

void Main_Menu::SettingClick() {
    Show(SettingController, true);
    Show(blackOut, true);
}

void Main_Menu::FreeClick() {
    Show(blackOut, true);
}

void Main_Menu::OpenLink(const std::string& link, const char* what) {
    // An empty link is logged and never reaches the opener; the second argument only names the
    // link in that log line.
    if (link.empty()) {
        Log().Write(std::string("Main_Menu: no ") + what + " link is configured");
        return;
    }
    if (auto* links = GetWorld().Service<engine::LinkOpener>()) links->Open(link);
}

void Main_Menu::MoreAppsClick() {
    menus::Send(GameSounds, messages::kButtonClick);
    const auto* identity = GetWorld().Service<engine::AppIdentity>();
    // Without an identity service the link is empty, so the click ends in OpenLink's log line.
    OpenLink(identity ? identity->developerPage : std::string(), "developer page");
}

void Main_Menu::RateUs() {
    const auto* identity = GetWorld().Service<engine::AppIdentity>();
    // The store page is asked for only when there is an identifier to build on. Otherwise the
    // empty string takes the same logging path as in MoreAppsClick.
    OpenLink(identity && !identity->identifier.empty() ? identity->StorePage() : std::string(),
             "store page");
}

void Main_Menu::sounds() {
    // Count holds the state of the switch. From 0, a press hides SoundOnOff, tints the image green
    // and stores 1; the next press shows it, tints white and returns to 0. The scene can bind
    // another value, and then a press changes nothing.
    if (Count == 0) {
        Show(SoundOnOff, false);
        menus::Tint(SoundImage, menus::kGreen);
        Count = 1;
    } else if (Count == 1) {
        Show(SoundOnOff, true);
        menus::Tint(SoundImage, menus::kWhite);
        Count = 0;
    }
}

void Main_Menu::GameExit() {
    Show(gameexit, true);
}

void Main_Menu::Yes() {
    Log().Write("Main_Menu: quit requested");
    if (auto* quit = GetWorld().Service<engine::QuitRequest>()) quit->Request();
}

void Main_Menu::no() {
    Show(gameexit, false);
}

}  // namespace game
