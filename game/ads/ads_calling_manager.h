#pragma once

#include <cstdint>
#include <string>

#include "engine/core/class_info.h"
#include "engine/services/banner_interstitial_ads.h"
#include "engine/services/connectivity_probe.h"
#include "engine/services/large_banner_ads.h"

namespace game {

class AdsCallingManager;
class OrvixAds;

// Class-wide state of the facade: the one instance of the run and the alternation switch.
struct AdsCallingManagerStatics {
    engine::Ref<AdsCallingManager> AdsInstance;
    int32_t addnum = 0;  // 0: the next showAdds is interstitial-first, 1: video-first
};

// The app-wide entry point for advertisements: one instance for the whole run, kept across scene
// loads. It checks connectivity every 10 seconds of game time, requests each ad format at the
// first connected check, and picks between the interstitial network and the video network when
// a screen asks for a full-screen ad. Callers reach it by operation name (game/core/ad_facade.h).
class AdsCallingManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AdsCallingManager>& c);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void showAdds();
    void showChartBoost();
    void ShowBigBanner();
    void HideBigBanner();
    void DestoryBigBanner();

    void LsAnalytics(int32_t SelectedLevel);
    void BacktoMainMenuAnalytics(int32_t SelectedLevel);
    void LevelPauseAnalytics(int32_t SelectedLevel);
    void LevelFailAnalytics(int32_t SelectedLevel);
    void LevelWinAnalytics(int32_t SelectedLevel);
    void NextLevelAnalytics(int32_t SelectedLevel);

    void CheckInterNetSTV();
    void action(bool connected, const engine::PingRecord& ping);
    void AdmobPriority();
    void OrvixPriority();

    engine::Ref<engine::BannerInterstitialAds> admob;
    engine::Ref<engine::LargeBannerAds> bigBannermanager;
    engine::Ref<OrvixAds> orvix;
    engine::Ref<engine::ConnectivityProbe> cic;
    bool GlobalPingFlag = false;
    std::string logstring;

private:
    bool InterstitialReady() const;
    bool VideoReady();
    void ShowVideo();
    void ShowInterstitial();
    void RequestInterstitial();

    bool isInstance_ = false;
};

}  // namespace game
