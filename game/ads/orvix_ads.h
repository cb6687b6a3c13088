#pragma once

#include <string>

#include "engine/core/class_info.h"
#include "engine/services/ad_network_stand_in.h"

namespace game {

class AdsCallingManager;
class OrvixAds;

// Class-wide state of the video-ad wrapper: the one instance of the run.
struct OrvixAdsStatics {
    engine::Ref<OrvixAds> OrvixAdsInstance;
};

// Wraps the video-ad SDK for the ad facade: initialises it with the game's identifier once the
// facade reports the device connected, answers whether the "video" placement is ready, shows a
// video and traces the viewer's result. One instance for the whole run, kept across loads.
class OrvixAds : public engine::Component {
public:
    static void Describe(engine::ClassInfo<OrvixAds>& c);

    void OnCreate() override;

    void initializeOrvixAdsSDK();
    bool haveOrvixAdd();
    void ShowAd(std::string zone);
    void AdCallbackhandler(engine::AdResult result);

    std::string androidGameId = "3817204";
    std::string iosGameId = "3817205";
    bool testMode = false;
    engine::Ref<AdsCallingManager> adsmanager;
    bool isinitialized = false;
    std::string gameID;

private:
    bool FacadeConnected() const;
};

}  // namespace game
