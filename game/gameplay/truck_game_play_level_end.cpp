// The level-end half of the gameplay controller: the star step, the completion rewards, the
// three failure panels and the rate prompt.
#include <atomic>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/world.h"
#include "engine/services/app_identity.h"
#include "engine/services/link_opener.h"
#include "engine/store/settings_store.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/gameplay/truck_game_play.h"

namespace game {

namespace {

// At 0.01 one second of scaled game time lasts 100 real seconds, so the world behind the
// completion panel crawls but does not stop.
constexpr float kCompletePanelTimeScale = 0.01f;
constexpr float kFailurePanelTimeScale = 0.000001f;

// Shared by all controllers. Relaxed ordering keeps the count itself exact but orders no other
// memory, so a new value does not prove that a controller's fields are visible to another thread.
std::atomic<uint64_t> controllersGeneration{0};

}  // namespace

TruckGamePlay::TruckGamePlay() {
    controllersGeneration.fetch_add(1, std::memory_order_relaxed);
}

TruckGamePlay::~TruckGamePlay() {
    controllersGeneration.fetch_add(1, std::memory_order_relaxed);
}

// Construction and destruction both raise the counter, so a value that differs from an earlier
// read means a controller has come or gone since.
uint64_t TruckGamePlay::Generation() {
    return controllersGeneration.load(std::memory_order_relaxed);
}

void TruckGamePlay::OnDestroy() {
    // Leaving half-way through the level end still saves what was awarded so far.
    CloseResults();
}

// Does nothing while a batch is open, so MangingStars and FinalGameComplete write into one shared
// batch when the second follows the first.
void TruckGamePlay::OpenResults() {
    if (!results_) results_ = std::make_unique<engine::SettingsBatch>(Store(GetWorld()));
}

void TruckGamePlay::CloseResults() {
    if (!results_) return;
    // The batch has to end before KeepLastKnownGood is called, so that the call works on the store
    // with the results already settled.
    results_.reset();
    Store(GetWorld()).KeepLastKnownGood();
}

// Leaves the batch open on return: FinalGameComplete closes it, or OnDestroy does if the
// completion never runs.
void TruckGamePlay::MangingStars() {
    OpenResults();
    const std::string starKey = keys::Star(LevelNo);
    // Without a cargo counter the share is undefined, and undefined earns nothing below.
    const float share = maxtarget == 0 ? std::numeric_limits<float>::quiet_NaN()
                                       : static_cast<float>(currenttarget) / static_cast<float>(maxtarget) * 100.0f;
    Log().Write("cargo kept " + std::to_string(share) + " %");
    const int32_t stored = Prefs(GetWorld()).Get(starKey);

    int32_t award = 0;
    // Without isCargoAuto the level earns three stars whatever the share. Otherwise 3 of 4 pieces
    // give 75 and two stars, and a NaN share fails all three comparisons, which leaves the award
    // at 0.
    if (!isCargoAuto) award = 3;
    else if (share >= 100.0f) award = 3;
    else if (share >= 50.0f) award = 2;
    else if (share > 0.0f) award = 1;
    if (award > 0) {
        newStar = award;
        earnedCoinCount = 100;
    }
    if (EarnedCoinText) EarnedCoinText->SetText(std::to_string(earnedCoinCount));
    Prefs(GetWorld()).Set(keys::kBusTotalCoins, Prefs(GetWorld()).Get(keys::kBusTotalCoins) + earnedCoinCount);
    // Only a better result replaces the stored one: with 2 stored, a replay worth 1 leaves 2.
    if (stored < newStar) Prefs(GetWorld()).Set(starKey, newStar);
}

void TruckGamePlay::FinalGameComplete() {
    // Set before anything else because TimesUp checks it to ignore a countdown that runs out
    // during the completion.
    completed_ = true;
    OpenResults();
    lockFrom = Prefs(GetWorld()).Get(keys::kLockFrom);
    Log().Write("LevelNo " + std::to_string(LevelNo) + ", lockFrom " + std::to_string(lockFrom));
    // Only finishing the newest unlocked level moves the lock: with lockFrom 4, completing level 4
    // stores 5, and replaying level 4 after that changes nothing. Levels above 9 unlock nothing.
    if (LevelNo <= 9 && lockFrom <= LevelNo) {
        ++lockFrom;
        Prefs(GetWorld()).Set(keys::kLockFrom, lockFrom);
        Log().Write("unlocked level " + std::to_string(lockFrom));
        if (Prefs(GetWorld()).Get(keys::kRateUs) == 0) Show(RateUsDlg, true);
    }
    Prefs(GetWorld()).Set(keys::kScore, Prefs(GetWorld()).Get(keys::kScore) + 100);
    coins = Prefs(GetWorld()).Get(keys::kCoins) + 100;
    Prefs(GetWorld()).Set(keys::kCoins, coins);
    Log().Write("lockFrom stored " + std::to_string(Prefs(GetWorld()).Get(keys::kLockFrom)));
    // The rewards are settled here, before the advertisement requests and the panel.
    CloseResults();
    AskAds(messages::kShowAdds);
    AskAds(messages::kShowBigBanner);
    Show(GameCompleteController, true);
    if (gameCompleteStars) {
        // All three stars go dark first, so those lit in the scene or by an earlier completion
        // cannot add to newStar.
        for (size_t i = 0; i < 3; ++i)
            if (engine::GameObject* star = gameCompleteStars->Child(i)) star->SetActive(false);
        for (int32_t i = 0; i < newStar; ++i)
            if (engine::GameObject* star = gameCompleteStars->Child(static_cast<size_t>(i))) star->SetActive(true);
    }
    GetWorld().Time().SetTimeScale(kCompletePanelTimeScale);
}

void TruckGamePlay::LevelLostBy(std::string cause) { lostBy_ = std::move(cause); }

void TruckGamePlay::ShowEnding(const engine::ObjectRef& panel) const {
    Show(panel, true);
    engine::GameObject* reasons = panel ? panel->FindChild("Reasons") : nullptr;
    if (reasons == nullptr) return;
    // A cause with no child of that name under "Reasons" falls back to the child named "Other";
    // exactly the children bearing the chosen name stay active. The view points into lostBy_,
    // which must not change during the loop.
    const bool known = !lostBy_.empty() && reasons->FindChild(lostBy_) != nullptr;
    const std::string_view shown = known ? std::string_view(lostBy_) : std::string_view("Other");
    for (size_t i = 0; i < reasons->ChildCount(); ++i) {
        engine::GameObject* reason = reasons->Child(i);
        reason->SetActive(reason->Name() == shown);
    }
}

void TruckGamePlay::GameOver() {
    ShowEnding(GameOverController);
    AskAds(messages::kShowAdds);
    AskAds(messages::kShowBigBanner);
    GetWorld().Time().SetTimeScale(kFailurePanelTimeScale);
}

void TruckGamePlay::TimesUp() {
    if (completed_) {
        // The last checkpoint restarts the countdown while the completion runs; a short one
        // would otherwise replace the won level by the time's-up panel.
        Log().Write("time's up after the level was completed: ignored");
        return;
    }
    ShowEnding(TimesUpController);
    GetWorld().Time().SetTimeScale(kFailurePanelTimeScale);
}

void TruckGamePlay::OutOfFuel() {
    ShowEnding(OutOfFuelController);
    GetWorld().Time().SetTimeScale(kFailurePanelTimeScale);
}

void TruckGamePlay::Rate_Us() {
    // Stored before the link is attempted, so the prompt stays away after later unlocks even when
    // no store page can be opened.
    Prefs(GetWorld()).Set(keys::kRateUs, 1);
    Show(RateUsDlg, false);
    auto* links = GetWorld().Service<engine::LinkOpener>();
    auto* identity = GetWorld().Service<engine::AppIdentity>();
    if (links == nullptr || identity == nullptr || identity->identifier.empty()) {
        Log().Write("Rate_Us: the game has no application identifier to open its store page with");
        return;
    }
    links->Open(identity->StorePage());
}

void TruckGamePlay::Rate_No() {
    // Zero is also the value FinalGameComplete tests for, so the prompt returns with the next
    // unlocked level.
    Prefs(GetWorld()).Set(keys::kRateUs, 0);
    Show(RateUsDlg, false);
}

}  // namespace game
