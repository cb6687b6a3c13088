/*
 * Loads and shows interstitials and one small banner through the world's AdNetworkStandIn service,
 * and does nothing when that service is absent. An interstitial goes from loading to loaded to
 * shown, and showing it starts the next request. The load callbacks move that cycle on, after
 * testing their handle to the component.
 */
#include "engine/services/banner_interstitial_ads.h"

#include "engine/core/world.h"
#include "engine/services/ad_network_stand_in.h"

namespace engine {

void BannerInterstitialAds::Describe(ClassInfo<BannerInterstitialAds>& c) {
    c.Field("autoShow", &BannerInterstitialAds::autoShow_)
        .Operation("RequestInterstitial", &BannerInterstitialAds::RequestInterstitial)
        .Operation("ShowInterstitial", &BannerInterstitialAds::ShowInterstitial)
        .Operation("RequestBanner", &BannerInterstitialAds::RequestBanner);
}

AdNetworkStandIn* BannerInterstitialAds::Networks() const { return GetWorld().Service<AdNetworkStandIn>(); }

void BannerInterstitialAds::RequestInterstitial() {
    AdNetworkStandIn* networks = Networks();
    // One interstitial at a time, as the network's SDK keeps it.
    if (!connected_ || !networks || interstitialLoading_ || interstitialLoaded_) return;
    // Set before Load, so the callback has the last word even if it were to run at once.
    interstitialLoading_ = true;
    networks->Load(AdKind::Interstitial, [self = MakeRef(this)](bool filled) {
        if (!self) return;
        self->interstitialLoading_ = false;
        self->interstitialLoaded_ = filled;
        self->interstitialRequested_ = filled;
    });
}

bool BannerInterstitialAds::IsInterstitialReady() const {
    const AdNetworkStandIn* networks = Networks();
    return interstitialLoaded_ && networks && !networks->IsCapped(AdKind::Interstitial);
}

void BannerInterstitialAds::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    if (!Networks()->ShowFullScreen(AdKind::Interstitial, nullptr)) return;
    // Cleared before the next request, which returns at once while an interstitial counts as
    // loaded.
    interstitialLoaded_ = false;
    RequestInterstitial();
}

void BannerInterstitialAds::RequestBanner() {
    AdNetworkStandIn* networks = Networks();
    if (!networks || bannerRequested_) return;
    // Stays set whatever the load brings, so a component asks for the small banner at most once.
    bannerRequested_ = true;
    networks->Load(AdKind::Banner, [self = MakeRef(this)](bool filled) {
        if (!self || !filled) return;
        if (self->autoShow_) self->Networks()->SetBannerVisible(AdKind::Banner, true);
    });
}

}  // namespace engine
