/*
 * Runs the app's advertisements from one component that outlives scene loads. A connectivity check
 * feeds action, which sets GlobalPingFlag, tells the banner services, makes the first request for
 * each format and schedules the next check. Requests for a full-screen ad come in through showAdds
 * or showChartBoost and fall back from one network to the other, going by that flag and by which
 * ads are ready. The references to the ad services may be unset, and calls to them are then
 * skipped.
 */
#include "game/ads/ads_calling_manager.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/orvix_ads.h"
#include "game/core/ad_facade.h"
#include "game/core/session_services.h"

namespace game {

namespace {
constexpr float kRecheckSeconds = 10.0f;
// ShowVideo follows VideoReady, which asks about the "video" placement named in OrvixAds, so the
// two strings have to stay equal.
constexpr const char* kVideoPlacement = "video";
}  // namespace

void AdsCallingManager::Describe(engine::ClassInfo<AdsCallingManager>& c) {
    c.Field("admob", &AdsCallingManager::admob)
        .Field("bigBannermanager", &AdsCallingManager::bigBannermanager)
        .Field("orvix", &AdsCallingManager::orvix)
        .Field("cic", &AdsCallingManager::cic)
        .Field("GlobalPingFlag", &AdsCallingManager::GlobalPingFlag)
        .Field("logstring", &AdsCallingManager::logstring)
        .Operation("showAdds", &AdsCallingManager::showAdds)
        .Operation("showChartBoost", &AdsCallingManager::showChartBoost)
        .Operation("ShowBigBanner", &AdsCallingManager::ShowBigBanner)
        .Operation("HideBigBanner", &AdsCallingManager::HideBigBanner)
        .Operation("DestoryBigBanner", &AdsCallingManager::DestoryBigBanner)
        .Operation("LsAnalytics", &AdsCallingManager::LsAnalytics)
        .Operation("BacktoMainMenuAnalytics", &AdsCallingManager::BacktoMainMenuAnalytics)
        .Operation("LevelPauseAnalytics", &AdsCallingManager::LevelPauseAnalytics)
        .Operation("LevelFailAnalytics", &AdsCallingManager::LevelFailAnalytics)
        .Operation("LevelWinAnalytics", &AdsCallingManager::LevelWinAnalytics)
        .Operation("NextLevelAnalytics", &AdsCallingManager::NextLevelAnalytics)
        .Operation("CheckInterNetSTV", &AdsCallingManager::CheckInterNetSTV)
        .Operation("AdmobPriority", &AdsCallingManager::AdmobPriority)
        .Operation("OrvixPriority", &AdsCallingManager::OrvixPriority);
}

void AdsCallingManager::OnCreate() {
    auto& statics = GetWorld().Shared<AdsCallingManagerStatics>();
    // The first instance stays; a later one is destroyed here, before it can take over the facade
    // slot.
    if (statics.AdsInstance) {
        GetWorld().Destroy(Owner());
        return;
    }
    statics.AdsInstance = engine::MakeRef(this);
    isInstance_ = true;
    GetWorld().Shared<AdFacadeSlot>().facade = Owner().Ref();
    Scenes(GetWorld()).KeepAcrossLoads(Owner());
}

void AdsCallingManager::OnFirstFrame() { CheckInterNetSTV(); }

void AdsCallingManager::OnDestroy() {
    // A duplicate turned away by OnCreate also ends here, and must not clear the references to the
    // surviving instance.
    if (!isInstance_) return;
    GetWorld().Shared<AdsCallingManagerStatics>().AdsInstance = {};
    GetWorld().Shared<AdFacadeSlot>().facade = {};
}

void AdsCallingManager::CheckInterNetSTV() {
    if (!cic) {
        // Without a probe the device counts as not connected, and the cycle keeps going.
        Log().Write("no connectivity probe set on " + Owner().Name());
        action(false, {});
        return;
    }
    // The answer may come after this object is gone; the reference then reads as null and the
    // result is dropped, with no further check scheduled.
    cic->Check([self = engine::MakeRef(this)](bool connected, const engine::PingRecord& ping) {
        if (self) self->action(connected, ping);
    });
}

void AdsCallingManager::action(bool connected, const engine::PingRecord& /*ping*/) {
    if (connected) {
        // Set before the requests because initializeOrvixAdsSDK, called below, reads it through
        // its own reference to the facade and refuses while it is false.
        GlobalPingFlag = true;
        if (admob) admob->SetConnected(true);
        if (bigBannermanager) bigBannermanager->SetConnected(true);
        // The requested flags keep these loads to the first connected check: later checks skip
        // them for as long as the flags stay set.
        if (admob && !admob->InterstitialRequested()) {
            admob->LoadInterstitial();
            admob->SetInterstitialRequested(true);
        }
        if (admob && !admob->SmallBannerRequested()) {
            admob->RequestBanner();
            admob->SetSmallBannerRequested(true);
            Log().Write(std::string("small banner requested: ") + (admob->SmallBannerRequested() ? "True" : "False"));
        }
        if (orvix && !orvix->isinitialized) orvix->initializeOrvixAdsSDK();
        if (bigBannermanager && !bigBannermanager->LargeBannerFlag()) {
            bigBannermanager->RequestLargeBanner();
            bigBannermanager->SetLargeBannerFlag(true);
        }
        Log().Write("Net available");
    } else {
        Log().Write("Net no available");
        GlobalPingFlag = false;
        if (admob) admob->SetConnected(false);
        if (bigBannermanager) bigBannermanager->SetConnected(false);
    }
    // Both outcomes arrive here, so losing the connection does not stop the cycle. The next check
    // is booked only once this one has its answer, 10 seconds after it.
    CallLater("CheckInterNetSTV", kRecheckSeconds);
}

void AdsCallingManager::showAdds() {
    auto& statics = GetWorld().Shared<AdsCallingManagerStatics>();
    // Turns alternate per call, whether or not an ad appeared: from 0, three calls go to
    // AdmobPriority, OrvixPriority and AdmobPriority. The switch lives in the shared state, not in
    // the instance.
    if (statics.addnum == 0) {
        AdmobPriority();
        statics.addnum = 1;
    } else {
        OrvixPriority();
        statics.addnum = 0;
    }
}

// Leaves addnum alone, so the alternation of showAdds does not shift.
void AdsCallingManager::showChartBoost() { OrvixPriority(); }

void AdsCallingManager::AdmobPriority() {
    // Interstitial first, then video. With a connection but no interstitial ready, a ready video
    // is shown and an interstitial is still requested for a later call; with no connection and
    // none ready, only the video is tried and nothing is requested.
    if (GlobalPingFlag || InterstitialReady()) {
        Log().Write("admob priority");
        if (InterstitialReady()) {
            ShowInterstitial();
            return;
        }
        if (VideoReady()) ShowVideo();
        RequestInterstitial();
        return;
    }
    if (VideoReady()) ShowVideo();
}

void AdsCallingManager::OrvixPriority() {
    // Video first. When no video is ready, connected or not, control falls through to the
    // interstitial, which is shown if ready and requested otherwise.
    if (GlobalPingFlag || VideoReady()) {
        Log().Write("orvix priority");
        if (VideoReady()) {
            Log().Write("Show orvix add");
            ShowVideo();
            return;
        }
    }
    if (InterstitialReady()) ShowInterstitial();
    else RequestInterstitial();
}

void AdsCallingManager::ShowBigBanner() {
    if (bigBannermanager) bigBannermanager->ShowLargeBanner();
}

void AdsCallingManager::HideBigBanner() {
    if (bigBannermanager) bigBannermanager->HideLargeBanner();
}

void AdsCallingManager::DestoryBigBanner() {
    if (bigBannermanager) bigBannermanager->DestroyLargeBanner();
}

// The six analytics methods overwrite the same logstring, so it holds the latest event only; level
// 7 here leaves "Play_mm_level_7".
void AdsCallingManager::LsAnalytics(int32_t SelectedLevel) { logstring = "Play_mm_level_" + std::to_string(SelectedLevel); }
void AdsCallingManager::BacktoMainMenuAnalytics(int32_t SelectedLevel) {
    logstring = "Home_Pressed_at_Lvl" + std::to_string(SelectedLevel);
}
void AdsCallingManager::LevelPauseAnalytics(int32_t SelectedLevel) { logstring = "lvl_Pause_at_" + std::to_string(SelectedLevel); }
void AdsCallingManager::LevelFailAnalytics(int32_t SelectedLevel) { logstring = "lvl_Fail_" + std::to_string(SelectedLevel); }
void AdsCallingManager::LevelWinAnalytics(int32_t SelectedLevel) { logstring = "lvl_Win_" + std::to_string(SelectedLevel); }
void AdsCallingManager::NextLevelAnalytics(int32_t SelectedLevel) { logstring = "Next_Lvl_" + std::to_string(SelectedLevel); }

bool AdsCallingManager::InterstitialReady() const { return admob && admob->IsInterstitialReady(); }

// Not const, because haveOrvixAdd may start the SDK on the way, and then answers false for this
// call.
bool AdsCallingManager::VideoReady() { return orvix && orvix->haveOrvixAdd(); }

void AdsCallingManager::ShowVideo() {
    if (orvix) orvix->ShowAd(kVideoPlacement);
}

void AdsCallingManager::ShowInterstitial() {
    if (admob) admob->ShowInterstitial();
}

void AdsCallingManager::RequestInterstitial() {
    if (admob) admob->RequestInterstitial();
}

}  // namespace game
