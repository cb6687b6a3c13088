/*
 * Records which environment was picked, sells environment 1 and hands over to the loading overlay.
 * Picking and starting are separate operations: SelectEnvNum writes the settings, while SelectEnv
 * only checks the lock mark and switches the panels. SelectEnvNum therefore has to run first for a
 * tap to start the place it shows.
 */
#include "game/menus/env_selection.h"

#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"
#include "game/menus/shop_purchase.h"

namespace game {

using menus::Show;

void EnvSelection::Describe(engine::ClassInfo<EnvSelection>& c) {
    using T = EnvSelection;
    c.Field("LockEnv1", &T::LockEnv1)
        .Field("totalCoinsCount", &T::totalCoinsCount)
        .Field("TotalCoins", &T::TotalCoins)
        .Field("busSelection", &T::busSelection)
        .Field("LoadingSpin", &T::LoadingSpin)
        .Field("BlackOut", &T::BlackOut)
        .Field("environments", &T::environments)
        .Operation("SelectEnvNum", &T::SelectEnvNum)
        .Operation("SelectEnv", &T::SelectEnv)
        .Operation("PurchaseEnv1", &T::PurchaseEnv1)
        .Operation("Close", &T::Close);
}

void EnvSelection::OnFirstFrame() {
    totalCoinsCount = Prefs(GetWorld()).Get(keys::kBusTotalCoins);
    ShowBalance();
    // The lock mark is the first child of the button and shows while the stored flag is 0.
    if (LockEnv1) Show(LockEnv1->Child(0), Prefs(GetWorld()).Get(keys::kLockEnv1) == 0);
}

void EnvSelection::ShowBalance() {
    if (TotalCoins) TotalCoins->SetText(std::to_string(totalCoinsCount));
}

void EnvSelection::SelectEnvNum(int32_t envNum) {
    Prefs(GetWorld()).Set(keys::kSelectedEnv, envNum);
    // The level reads its environment from "Jungle" alone: without this, the place picked here
    // (the snowy pass just bought, say) would not be the place driven.
    if (envNum >= 0 && static_cast<size_t>(envNum) < environments.size())
        Prefs(GetWorld()).Set(keys::kJungle, environments[static_cast<size_t>(envNum)]);
}

void EnvSelection::SelectEnv(engine::GameObject* env) {
    // A visible first child is the lock mark, so tapping a locked environment does nothing.
    if (!env || menus::IsShown(env->Child(0))) return;
    Show(BlackOut, true);
    Show(LoadingSpin, true);
    Owner().SetActive(false);
    Log().Write("EnvSelection: chosen environment " +
                std::to_string(Prefs(GetWorld()).Get(keys::kSelectedEnv)));
}

void EnvSelection::PurchaseEnv1(int32_t price) {
    totalCoinsCount = Prefs(GetWorld()).Get(keys::kBusTotalCoins);
    // Without a sale the result is empty and the label stays as it was.
    if (const auto balance =
            menus::BuyWithShopCoins(GetWorld(), price, LockEnv1, keys::kLockEnv1, BlackOut)) {
        totalCoinsCount = *balance;
        ShowBalance();
    }
}

void EnvSelection::Close() {
    Show(BlackOut, true);
    Owner().SetActive(false);
    Show(busSelection, true);
}

}  // namespace game
