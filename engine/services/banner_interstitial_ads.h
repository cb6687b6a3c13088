#pragma once

#include "engine/core/class_info.h"

namespace engine {

class AdNetworkStandIn;

// The banner/interstitial ad manager: interstitials, and a full-width small banner at the top of
// the screen. Requests go out only while its owner says the device is connected. It keeps two
// flags its owner reads and writes: interstitial requested (set here when one has loaded, cleared
// when a load fails) and small banner requested.
class BannerInterstitialAds : public Component {
public:
    static void Describe(ClassInfo<BannerInterstitialAds>& c);

    void SetConnected(bool connected) { connected_ = connected; }

    void LoadInterstitial() { RequestInterstitial(); }
    void RequestInterstitial();
    // A loaded interstitial not shown yet, unless the network's frequency cap holds it back.
    bool IsInterstitialReady() const;
    // Shows the loaded interstitial full screen and requests the next one.
    void ShowInterstitial();
    // Creates and loads the small banner; once loaded it shows itself when autoShow is on and
    // stays for the rest of the run.
    void RequestBanner();

    bool InterstitialRequested() const { return interstitialRequested_; }
    void SetInterstitialRequested(bool requested) { interstitialRequested_ = requested; }
    bool SmallBannerRequested() const { return smallBannerRequested_; }
    void SetSmallBannerRequested(bool requested) { smallBannerRequested_ = requested; }

private:
    AdNetworkStandIn* Networks() const;

    bool autoShow_ = true;
    bool connected_ = false;
    bool interstitialLoading_ = false;
    bool interstitialLoaded_ = false;
    bool bannerRequested_ = false;
    bool interstitialRequested_ = false;
    bool smallBannerRequested_ = false;
};

}  // namespace engine
