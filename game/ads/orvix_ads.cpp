/*
 * Wraps the video ad SDK in one component kept across scene loads. Initialization goes ahead only
 * while the ad facade reports a connection, and isinitialized records that an attempt got past
 * that test. haveOrvixAdd retries initialization when it is still due, and ShowAd shows an ad only
 * when haveOrvixAdd agrees.
 */
#include "game/ads/orvix_ads.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/video_ad_sdk.h"
#include "game/ads/ads_calling_manager.h"
#include "game/core/session_services.h"

namespace game {

namespace {
constexpr const char* kVideoPlacement = "video";
}  // namespace

void OrvixAds::Describe(engine::ClassInfo<OrvixAds>& c) {
    c.Field("androidGameId", &OrvixAds::androidGameId)
        .Field("iosGameId", &OrvixAds::iosGameId)
        .Field("testMode", &OrvixAds::testMode)
        .Field("isinitialized", &OrvixAds::isinitialized)
        .Field("gameID", &OrvixAds::gameID)
        .Operation("initializeOrvixAdsSDK", &OrvixAds::initializeOrvixAdsSDK)
        .Operation("haveOrvixAdd", &OrvixAds::haveOrvixAdd)
        .Operation("ShowAd", &OrvixAds::ShowAd);
}

void OrvixAds::OnCreate() {
    // Read before the attempt below, since FacadeConnected looks through this reference and
    // reports false while it is unset.
    adsmanager = GetWorld().Shared<AdsCallingManagerStatics>().AdsInstance;
    gameID = androidGameId;
    // The attempt comes before the single-instance test: a duplicate tries once before it goes.
    initializeOrvixAdsSDK();
    auto& statics = GetWorld().Shared<OrvixAdsStatics>();
    if (statics.OrvixAdsInstance) {
        GetWorld().Destroy(Owner());
        return;
    }
    statics.OrvixAdsInstance = engine::MakeRef(this);
    Scenes(GetWorld()).KeepAcrossLoads(Owner());
}

bool OrvixAds::FacadeConnected() const { return adsmanager && adsmanager->GlobalPingFlag; }

void OrvixAds::initializeOrvixAdsSDK() {
    if (FacadeConnected()) {
        if (isinitialized) return;
        isinitialized = true;
        Log().Write("orvix add id initiazlied");
        if (auto* sdk = GetWorld().Service<engine::VideoAdSdk>()) sdk->Initialize(gameID, testMode);
        return;
    }
    Log().Write("orvix ads not initialize due to low ping");
    // Clearing the flag lets the next call made with a connection reach Initialize again.
    isinitialized = false;
}

bool OrvixAds::haveOrvixAdd() {
    if (isinitialized) {
        const auto* sdk = GetWorld().Service<engine::VideoAdSdk>();
        return sdk && sdk->IsReady(kVideoPlacement);
    }
    // This call answers false even when the attempt succeeds; only a later call asks the SDK
    // whether an ad is ready.
    initializeOrvixAdsSDK();
    return false;
}

void OrvixAds::ShowAd(std::string zone) {
    auto* sdk = GetWorld().Service<engine::VideoAdSdk>();
    // If the component is gone when the result arrives, the reference reads as null and the result
    // is dropped.
    auto onResult = [self = engine::MakeRef(this)](engine::AdResult result) {
        if (self) self->AdCallbackhandler(result);
    };
    // The gate asks for "video" whatever the zone; an empty zone is the SDK's default placement.
    const bool gate = (FacadeConnected() || haveOrvixAdd()) && haveOrvixAdd();
    // The zone is tested as well, because the gate asked only about "video". Without a connection
    // an ad can still pass, provided the SDK was initialized earlier and reports it ready.
    if (gate && sdk && sdk->IsReady(zone)) sdk->Show(zone, onResult);
}

void OrvixAds::AdCallbackhandler(engine::AdResult result) {
    switch (result) {
        case engine::AdResult::Failed: Log().Write("I swear this has never happened to me before"); break;
        case engine::AdResult::Skipped: Log().Write("Ad skipped. Son, I am dissapointed in you"); break;
        case engine::AdResult::Finished: Log().Write("Ad Finished. Rewarding player..."); break;
    }
}

}  // namespace game
