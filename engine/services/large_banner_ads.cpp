/*
 * Drives one large banner through the AdNetworkStandIn service, from a hidden load to showing,
 * hiding and retiring it. flag_ opens these actions and closes new requests, while loaded_ says
 * whether there is a banner to show. After DestroyLargeBanner the flag stays set, so another
 * request goes out only once the owner clears it through SetLargeBannerFlag.
 */
#include "engine/services/large_banner_ads.h"

#include "engine/core/world.h"
#include "engine/services/ad_network_stand_in.h"

namespace engine {

void LargeBannerAds::Describe(ClassInfo<LargeBannerAds>& c) {
    c.Operation("RequestLargeBanner", &LargeBannerAds::RequestLargeBanner)
        .Operation("ShowLargeBanner", &LargeBannerAds::ShowLargeBanner)
        .Operation("HideLargeBanner", &LargeBannerAds::HideLargeBanner)
        .Operation("DestroyLargeBanner", &LargeBannerAds::DestroyLargeBanner);
}

void LargeBannerAds::RequestLargeBanner() {
    auto* networks = GetWorld().Service<AdNetworkStandIn>();
    if (!connected_ || flag_ || !networks) return;
    networks->Load(AdKind::BigBanner, [self = MakeRef(this)](bool filled) {
        if (!self) return;
        if (filled) {
            self->flag_ = true;
            self->loaded_ = self->everLoaded_ = true;
            self->SetVisible(false);
        } else if (!self->everLoaded_) {
            // Reached only before the first successful load; a later failure leaves the flag as it
            // stands.
            self->flag_ = false;
        }
    });
}

void LargeBannerAds::ShowLargeBanner() {
    if (flag_ && loaded_) SetVisible(true);
}

void LargeBannerAds::HideLargeBanner() {
    if (flag_) SetVisible(false);
}

void LargeBannerAds::DestroyLargeBanner() {
    if (!flag_) return;
    SetVisible(false);
    // ShowLargeBanner needs this as well as the flag, so it does nothing until another load fills.
    loaded_ = false;
}

void LargeBannerAds::SetVisible(bool visible) {
    if (auto* networks = GetWorld().Service<AdNetworkStandIn>()) networks->SetBannerVisible(AdKind::BigBanner, visible);
}

}  // namespace engine
