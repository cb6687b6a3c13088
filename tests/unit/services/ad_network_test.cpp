#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/ad_network_stand_in.h"
#include "engine/services/banner_interstitial_ads.h"
#include "engine/services/large_banner_ads.h"
#include "engine/services/video_ad_sdk.h"

namespace {

using engine::AdKind;
using engine::AdNetworkStandIn;
using engine::AdResult;
using Consent = AdNetworkStandIn::Consent;

// Half a second to load and two to show let a test pass through a whole ad in a few steps. The cap
// applies to interstitials alone, and "42" is the one game id the network knows.
engine::AdSettings QuickSettings() {
    engine::AdSettings settings;
    for (auto& format : settings.formats) {
        format.loadSeconds = 0.5;
        format.showSeconds = 2;
    }
    settings.Of(AdKind::Interstitial).capSeconds = 30;
    settings.videoGameIds = {"42"};
    return settings;
}

class Networks : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so random_ and trace_ must stay above
    // networks_, and networks_ above video_.
    Networks() : networks_(QuickSettings(), nullptr, random_, trace_), video_(networks_, trace_) {}

    // Steps of 0.1 add up with rounding: ten of them come to just under 1, so Pass(1) makes an
    // eleventh step. Tests therefore leave a margin around the times they check.
    void Pass(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) networks_.Advance(0.1);
    }

    engine::Random random_;
    engine::Trace trace_;
    AdNetworkStandIn networks_;
    engine::VideoAdSdk video_;
};

TEST_F(Networks, NothingLoadsBeforeTheConsentAnswer) {
    int filled = 0;
    // Adding the flag counts filled loads; a callback that reports no fill would leave the count
    // at 0.
    networks_.Load(AdKind::Interstitial, [&](bool f) { filled += f; });
    Pass(5);
    EXPECT_EQ(filled, 0);
    EXPECT_TRUE(trace_.Contains("ads: interstitial request waits for the consent answer"));
    networks_.SetConsent(Consent::NonPersonalised);
    // 0.4 s after the answer is short of the 0.5 s load time; the next 0.2 s bring it to 0.6 s and
    // the load completes.
    Pass(0.4);
    EXPECT_EQ(filled, 0);  // the latency starts with the answer
    Pass(0.2);
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(trace_.Contains("is not personalised"));
}

TEST_F(Networks, ForcedFillAndRatesDecideLoads) {
    networks_.SetConsent(Consent::Personalised);
    std::vector<bool> results;
    auto load = [&] { networks_.Load(AdKind::Banner, [&](bool f) { results.push_back(f); }); };
    load();
    // Set while the first load is still under way, yet that load is expected to fail as well as
    // the next one.
    networks_.ForceFill(AdKind::Banner, false);
    Pass(1);
    load();
    Pass(1);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    networks_.ForceFill(AdKind::Banner, true);
    load();
    Pass(1);
    EXPECT_EQ(results.back(), true);
}

TEST_F(Networks, VideoResultsAndTheShowGate) {
    networks_.SetConsent(Consent::Personalised);
    std::vector<AdResult> results;
    auto record = [&](AdResult r) { results.push_back(r); };
    video_.Show("video", record);  // not initialised, nothing loaded
    video_.Initialize("7", false);  // a game id the network does not know
    Pass(1);
    EXPECT_FALSE(video_.IsReady("video"));
    EXPECT_TRUE(trace_.Contains("video network: game id 7 is not known; no videos will load"));

    // A second SDK on the same network, sharing the results list: the first Failed came from
    // video_, the other three results come from this one.
    engine::VideoAdSdk known(networks_, trace_);
    known.Initialize("42", true);
    Pass(1);
    ASSERT_TRUE(known.IsReady(""));  // the default placement is the first, "video"
    known.Show("video", record);
    EXPECT_EQ(networks_.FullScreenShowing(), AdKind::Video);
    // This failure is reported at once, ahead of the Finished of the video still playing, which is
    // why the list has two Failed in a row.
    known.Show("video", record);  // nothing ready while the first plays
    Pass(2.1);                     // left alone: it finishes, and the next one loads
    Pass(1);
    known.Show("", record);
    networks_.CloseFullScreen();  // the close button skips it
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed, AdResult::Finished, AdResult::Skipped}));
    // Taking the value also clears it, so the second call finds nothing.
    EXPECT_EQ(networks_.TakeLastShown(), AdKind::Video);
    EXPECT_EQ(networks_.TakeLastShown(), std::nullopt);
}

class Managers : public ::testing::Test {
protected:
    // world_ is declared before networks_ because its random source and log are passed to the
    // network here. The network is provided and given consent before the components that use it
    // are created.
    Managers() : networks_(QuickSettings(), nullptr, world_.Rng(), world_.Log()) {
        world_.Provide(networks_);
        networks_.SetConsent(Consent::Personalised);
        auto& object = world_.CreateObject("Ads");
        admob_ = object.AddComponent<engine::BannerInterstitialAds>();
        big_ = object.AddComponent<engine::LargeBannerAds>();
    }
    static const engine::Registry& Registry() {
        static engine::Registry registry = [] {
            engine::Registry r;
            r.Register<engine::BannerInterstitialAds>("BannerInterstitialAds");
            r.Register<engine::LargeBannerAds>("LargeBannerAds");
            return r;
        }();
        return registry;
    }
    void Pass(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) networks_.Advance(0.1);
    }

    engine::World world_{Registry()};
    AdNetworkStandIn networks_;
    engine::BannerInterstitialAds* admob_;
    engine::LargeBannerAds* big_;
};

TEST_F(Managers, InterstitialFlagsFollowLoadsAndTheCapHoldsItBack) {
    admob_->RequestInterstitial();  // not connected: ignored
    // A second would be enough for a 0.5 s load, so not being ready shows that the request was
    // dropped, not merely late.
    Pass(1);
    EXPECT_FALSE(admob_->IsInterstitialReady());

    admob_->SetConnected(true);
    networks_.ForceFill(AdKind::Interstitial, false);
    // Raised by hand so that the failed load has something to clear.
    admob_->SetInterstitialRequested(true);
    admob_->RequestInterstitial();
    Pass(1);
    EXPECT_FALSE(admob_->InterstitialRequested());  // cleared by the failed load

    networks_.ForceFill(AdKind::Interstitial, true);
    admob_->RequestInterstitial();
    Pass(1);
    EXPECT_TRUE(admob_->InterstitialRequested());
    ASSERT_TRUE(admob_->IsInterstitialReady());
    admob_->ShowInterstitial();
    EXPECT_EQ(networks_.FullScreenShowing(), AdKind::Interstitial);
    // Two seconds of showing and half a second of loading fit into these three.
    Pass(3);  // the next one has loaded, but the 30-second cap holds it back
    EXPECT_FALSE(admob_->IsInterstitialReady());
    // About 31 s have now gone by since ShowInterstitial, past the cap of 30. Counted from the end
    // of the ad it would be about 29, so the cap runs from the start of the show.
    Pass(28);
    EXPECT_TRUE(admob_->IsInterstitialReady());
}

TEST_F(Managers, LargeBannerIsShownOnlyOnRequestOnceLoaded) {
    big_->SetConnected(true);
    networks_.ForceFill(AdKind::BigBanner, false);
    big_->RequestLargeBanner();
    // Raised after the request, so the false seen below can only come from the load failing.
    big_->SetLargeBannerFlag(true);
    Pass(1);
    EXPECT_FALSE(big_->LargeBannerFlag());  // failed before any banner loaded

    networks_.ForceFill(AdKind::BigBanner, true);
    big_->RequestLargeBanner();
    Pass(1);
    EXPECT_TRUE(big_->LargeBannerFlag());
    EXPECT_FALSE(networks_.IsBannerVisible(AdKind::BigBanner));  // loaded hidden
    big_->ShowLargeBanner();
    EXPECT_TRUE(networks_.IsBannerVisible(AdKind::BigBanner));
    big_->HideLargeBanner();
    EXPECT_FALSE(networks_.IsBannerVisible(AdKind::BigBanner));
    big_->DestroyLargeBanner();
    // Showing after a destroy has no banner to show and must leave nothing visible.
    big_->ShowLargeBanner();
    EXPECT_FALSE(networks_.IsBannerVisible(AdKind::BigBanner));

    // admob_ has not been told it is connected in this test, and the banner still loads; unlike
    // RequestInterstitial, this call does not wait for SetConnected.
    admob_->RequestBanner();
    Pass(1);
    EXPECT_TRUE(networks_.IsBannerVisible(AdKind::Banner));  // auto-shown, for the rest of the run
}

}  // namespace
