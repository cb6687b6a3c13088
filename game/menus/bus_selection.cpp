/*
 * Runs the bus panel on top of the saved settings, which hold the shop balance, the chosen bus and
 * the lock flags. The first frame loads the balance and lock marks and sets up the neighbouring
 * panels. Both purchase buttons go through Purchase, which refreshes the shown balance only after
 * a sale. Leaving the panel hides it and shows either the environment panel or the main menu.
 */
#include "game/menus/bus_selection.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"
#include "game/menus/shop_purchase.h"

namespace game {

using menus::Show;

void BusSelection::Describe(engine::ClassInfo<BusSelection>& c) {
    using T = BusSelection;
    c.Field("images", &T::images)
        .Field("LockBus1", &T::LockBus1)
        .Field("LockBus2", &T::LockBus2)
        .Field("totalCoinsCount", &T::totalCoinsCount)
        .Field("TotalCoins", &T::TotalCoins)
        .Field("EnvSelection", &T::EnvSelection)
        .Field("LevelSelection", &T::LevelSelection)
        .Field("MainMenu", &T::MainMenu)
        .Field("RotationObj", &T::RotationObj)
        .Field("VehicleSelection3D", &T::VehicleSelection3D)
        .Field("SoundImage", &T::SoundImage)
        .Field("BlackOut", &T::BlackOut)
        .Field("LoadingSpin", &T::LoadingSpin)
        .Field("GameSounds", &T::GameSounds)
        .Field("jparcing", &T::jparcing)
        .Operation("SelectBus", &T::SelectBus)
        .Operation("PlayClick", &T::PlayClick)
        .Operation("PurchaseBus1", &T::PurchaseBus1)
        .Operation("PurchaseBus2", &T::PurchaseBus2)
        .Operation("Close", &T::Close);
}

void BusSelection::OnFirstFrame() {
    Show(LevelSelection, false);
    // Each first frame puts the environment pick back to 0, so a pick from an earlier visit does
    // not carry over.
    Prefs(GetWorld()).Set(keys::kSelectedEnv, 0);
    Show(LoadingSpin, false);
    totalCoinsCount = Prefs(GetWorld()).Get(keys::kBusTotalCoins);
    ShowBalance();
    // The buses bought on an earlier visit show without their lock marks.
    if (LockBus1) Show(LockBus1->Child(0), Prefs(GetWorld()).Get(keys::kLockBus1) == 0);
    if (LockBus2) Show(LockBus2->Child(0), Prefs(GetWorld()).Get(keys::kLockBus2) == 0);
    Show(RotationObj, true);
    Show(EnvSelection, false);
    menus::SetImageShown(SoundImage, false);
    // The lookup replaces whatever the scene bound to this field, and has to come before both
    // sends of the hide message.
    jparcing = menus::FindCarrierOf(GetWorld(), "jsonParsing");
    menus::Send(jparcing, messages::kHideIcons);
    StartSequence(HideIcons());
}

// Repeats the message OnFirstFrame has just sent, five seconds later.
engine::Sequence BusSelection::HideIcons() {
    co_await engine::Wait(5.0f);
    menus::Send(jparcing, messages::kHideIcons);
}

void BusSelection::ShowBalance() {
    if (TotalCoins) TotalCoins->SetText(std::to_string(totalCoinsCount));
}

// Chooses nothing itself: it reads the stored bus and shows the image at that index. With three
// images and bus 1 stored, only the second shows; an index outside the list hides them all.
void BusSelection::SelectBus() {
    menus::Send(GameSounds, messages::kButtonClick);
    const int32_t chosen = Prefs(GetWorld()).Get(keys::kSelectedBus);
    for (size_t i = 0; i < images.size(); ++i) Show(images[i], static_cast<int32_t>(i) == chosen);
}

void BusSelection::PlayClick() {
    menus::Send(GameSounds, messages::kButtonClick);
    Show(RotationObj, true);
    Show(EnvSelection, true);
    Show(VehicleSelection3D, false);
    Owner().SetActive(false);
    Log().Write("BusSelection: chosen bus " +
                std::to_string(Prefs(GetWorld()).Get(keys::kSelectedBus)));
}

void BusSelection::Purchase(int32_t price, const engine::ObjectRef& button, std::string_view key) {
    menus::Send(GameSounds, messages::kButtonClick);
    // The balance is read again from the settings because other panels spend from the same one.
    totalCoinsCount = Prefs(GetWorld()).Get(keys::kBusTotalCoins);
    // An empty result means no sale, and the label keeps its text. Otherwise the result is the
    // balance left after the purchase.
    if (const auto balance = menus::BuyWithShopCoins(GetWorld(), price, button, key, BlackOut)) {
        totalCoinsCount = *balance;
        ShowBalance();
    }
}

void BusSelection::PurchaseBus1(int32_t price) {
    Purchase(price, LockBus1, keys::kLockBus1);
}
void BusSelection::PurchaseBus2(int32_t price) {
    Purchase(price, LockBus2, keys::kLockBus2);
}

void BusSelection::Close() {
    menus::Send(GameSounds, messages::kButtonClick);
    Show(BlackOut, true);
    Show(EnvSelection, false);
    Show(RotationObj, false);
    Owner().SetActive(false);
    Show(MainMenu, true);
    menus::SetImageShown(SoundImage, true);
}

}  // namespace game
