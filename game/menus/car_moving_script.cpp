/*
 * Steps a carousel of vehicles and keeps the buttons, price and saved choice in line with the one
 * shown. Each move goes through Step, which swaps the visible entries, shifts the indices and then
 * lets CheckShownVehicle decide between play and unlock. An unlocked vehicle becomes the saved
 * choice merely by being shown, and a locked one only when unlockCar succeeds. The coin balance is
 * read on the first frame and kept in memory from then on.
 */
#include "game/menus/car_moving_script.h"

#include <cstdint>

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

using menus::EntryAt;
using menus::Show;

void CarMovingScript::Describe(engine::ClassInfo<CarMovingScript>& c) {
    using T = CarMovingScript;
    c.Field("Cars", &T::Cars)
        .Field("CarDetails", &T::CarDetails)
        .Field("CarCoins", &T::CarCoins)
        .Field("num", &T::num)
        .Field("carCoinsCont", &T::carCoinsCont)
        .Field("BusConter", &T::BusConter)
        .Field("coins", &T::coins)
        .Field("coinsText", &T::coinsText)
        .Field("playButton", &T::playButton)
        .Field("unlockButton", &T::unlockButton)
        .Field("DontEnoughCoins", &T::DontEnoughCoins)
        .Field("DonthavecoinsButton", &T::DonthavecoinsButton)
        .Field("DontHaveEnoughCoin", &T::DontHaveEnoughCoin)
        .Field("RotationObj", &T::RotationObj)
        .Field("Left_move", &T::Left_move)
        .Field("Right_Move", &T::Right_Move)
        .Field("jparcing", &T::jparcing)
        .Operation("MoveLeft", &T::MoveLeft)
        .Operation("MoveRight", &T::MoveRight)
        .Operation("unlockCar", &T::unlockCar)
        .Operation("DontHaveEnoughCoins", &T::DontHaveEnoughCoins)
        .Operation("Onpointleft_Move", &T::Onpointleft_Move)
        .Operation("OFFpointleft_Move", &T::OFFpointleft_Move)
        .Operation("OnpointRight_Move", &T::OnpointRight_Move)
        .Operation("OFFnpointRight_Move", &T::OFFnpointRight_Move);
}

void CarMovingScript::OnFirstFrame() {
    jparcing = menus::FindCarrierOf(GetWorld(), "jsonParsing");
    Show(RotationObj, true);
    // Vehicle 0 is marked unlocked at every start, so there is at least one vehicle that can be
    // played without buying.
    Prefs(GetWorld()).Set(keys::UnlockCarIndex(0), 1);
    coins = Prefs(GetWorld()).Get(keys::kCoins);
    if (coinsText) coinsText->SetText(std::to_string(coins));
    Log().Write("CarMovingScript: vehicle coins " + std::to_string(coins));
    Show(DontEnoughCoins, false);
    Show(DonthavecoinsButton, false);
    Show(unlockButton, false);
    Show(playButton, true);
    carCoinsCont = 0;
    num = 0;
    menus::Send(jparcing, messages::kHideIcons);
    StartSequence(HideIcons());
}

engine::Sequence CarMovingScript::HideIcons() {
    co_await engine::Wait(5.0f);
    menus::Send(jparcing, messages::kHideIcons);
}

void CarMovingScript::MoveRight() {
    // With kLastPosition at 10, a move from position 9 still passes and reaches 10; from 10 it is
    // refused.
    if (BusConter > kLastPosition - 1) return;
    // A carousel with fewer vehicles than positions stops at its last vehicle instead of
    // stepping on into empty places.
    if (static_cast<size_t>(num) + 1 >= Cars.size()) return;
    Step(+1);
}

void CarMovingScript::MoveLeft() {
    if (BusConter <= 0) return;
    Step(-1);
}

// Expects by to be +1 or -1 and the caller to have checked the ends.
void CarMovingScript::Step(int32_t by) {
    // The price widgets are hidden up front because CheckShownVehicle turns them on for a locked
    // vehicle but does not turn them off for an unlocked one.
    Show(DonthavecoinsButton, false);
    Show(DontEnoughCoins, false);
    Show(EntryAt(CarDetails, num), false);
    Show(EntryAt(CarDetails, num + by), true);
    Show(EntryAt(Cars, num), false);
    Show(EntryAt(Cars, num + by), true);
    // Both indices must move before CheckShownVehicle, which reads the unlock flag through num and
    // the price through carCoinsCont.
    carCoinsCont += by;
    num += by;
    CheckShownVehicle();
    BusConter += by;
    Log().Write("CarMovingScript: carousel position " + std::to_string(BusConter));
}

int32_t CarMovingScript::ShownPrice() const {
    // A price list shorter than the carousel makes the missing vehicles unaffordable rather
    // than free.
    if (carCoinsCont < 0 || static_cast<size_t>(carCoinsCont) >= CarCoins.size()) return INT32_MAX;
    return CarCoins[static_cast<size_t>(carCoinsCont)];
}

void CarMovingScript::CheckShownVehicle() {
    if (Prefs(GetWorld()).Get(keys::UnlockCarIndex(num)) == 1) {
        Prefs(GetWorld()).Set(keys::kSelectedBus, num);
        Show(unlockButton, false);
        Show(playButton, true);
        Log().Write("CarMovingScript: chosen vehicle " + std::to_string(num));
        return;
    }
    Show(DonthavecoinsButton, true);
    Show(DontEnoughCoins, true);
    const int32_t price = ShownPrice();
    // INT32_MAX is ShownPrice's mark for a missing price, so a dash is shown instead of that
    // number.
    menus::SetText(DontEnoughCoins, price == INT32_MAX ? std::string("-") : std::to_string(price));
    Show(unlockButton, true);
    Show(playButton, false);
}

// Sells the shown vehicle and makes it the saved choice: with 500 coins and a price of 300, 200
// remain in the label and in the settings. A balance equal to the price is enough.
void CarMovingScript::unlockCar() {
    const int32_t price = ShownPrice();
    if (coins < price) return;
    coins -= price;
    if (coinsText) coinsText->SetText(std::to_string(coins));
    Prefs(GetWorld()).Set(keys::kSelectedBus, num);
    Prefs(GetWorld()).Set(keys::UnlockCarIndex(num), 1);
    Prefs(GetWorld()).Set(keys::kCoins, coins);
    Show(unlockButton, false);
    Show(DontEnoughCoins, false);
    Show(DonthavecoinsButton, false);
    Show(playButton, true);
}

// The counterpart of unlockCar's check: it reacts only when the balance is below the price, and
// NotEnough hides the notice after one second.
void CarMovingScript::DontHaveEnoughCoins() {
    if (coins >= ShownPrice()) return;
    Show(DontHaveEnoughCoin, true);
    StartSequence(NotEnough());
}

engine::Sequence CarMovingScript::NotEnough() {
    co_await engine::Wait(1.0f);
    Show(DontHaveEnoughCoin, false);
}

void CarMovingScript::Onpointleft_Move() {
    if (Left_move) Left_move->SetColor(menus::kRed);
}

void CarMovingScript::OFFpointleft_Move() {
    if (Left_move) Left_move->SetColor(menus::kWhite);
}

void CarMovingScript::OnpointRight_Move() {
    if (Right_Move) Right_Move->SetColor(menus::kRed);
}

void CarMovingScript::OFFnpointRight_Move() {
    if (Right_Move) Right_Move->SetColor(menus::kWhite);
}

}  // namespace game
