#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ad_settings.h"

namespace engine {

class Random;
class SettingsStore;
class Trace;

enum class AdResult { Failed, Skipped, Finished };

// The ad networks as this build knows them: no network can be reached, so loads complete by
// themselves after the configured latency, fill or fail by the configured rates, and what is
// shown is recorded for the presentation layer to draw (a clearly marked test ad, full screen
// with a close button; the banners in their corners) and for scenarios to check.
//
// Beyond what the game asks of its networks, the stand-ins behave as real networks must: no
// request leaves before the player has answered the consent question (personalised ads or not,
// remembered in the settings store and changeable), and a frequency cap per format holds an ad
// back for a while after a show (a capped ad simply reports not ready).
class AdNetworkStandIn {
public:
    enum class Consent : int32_t { Unanswered = 0, Personalised = 1, NonPersonalised = 2 };
    static constexpr const char* kConsentKey = "AdsConsent";

    // `store` may be null (tests): consent is then kept in memory.
    AdNetworkStandIn(AdSettings settings, SettingsStore* store, Random& random, Trace& trace);

    const AdSettings& Settings() const { return settings_; }

    Consent GetConsent() const;
    bool NeedsConsent() const { return GetConsent() == Consent::Unanswered; }
    // Answering releases the requests that waited for it; Unanswered asks again.
    void SetConsent(Consent consent);

    // Starts a load; `done` hears whether it filled. Held while consent is unanswered.
    void Load(AdKind kind, std::function<void(bool filled)> done);
    // From now on completed loads of `kind` fill (or not) regardless of the rates.
    void ForceFill(AdKind kind, bool filled);
    // Within the frequency cap after a show of `kind`.
    bool IsCapped(AdKind kind) const;

    // Puts a full-screen ad up; false when one is already up. `done` hears how it ended: the
    // close button skips a video and closes an interstitial (Finished); one left alone finishes.
    bool ShowFullScreen(AdKind kind, std::function<void(AdResult)> done);
    std::optional<AdKind> FullScreenShowing() const;
    void CloseFullScreen();
    // The last full-screen ad put up since the previous call, which forgets it.
    std::optional<AdKind> TakeLastShown();

    void SetBannerVisible(AdKind kind, bool visible);
    bool IsBannerVisible(AdKind kind) const;

    // Real seconds pass: loads complete, full-screen ads run out. Callbacks run from here.
    void Advance(double realSeconds);

private:
    struct PendingLoad {
        AdKind kind;
        double dueAt;
        std::function<void(bool)> done;
    };
    struct Showing {
        AdKind kind;
        double endsAt;
        std::function<void(AdResult)> done;
    };

    void Begin(AdKind kind, std::function<void(bool)> done);
    void Complete(PendingLoad& load);
    void EndShow(AdResult result);
    bool Chance(double share);
    static size_t Index(AdKind kind) { return static_cast<size_t>(kind); }

    AdSettings settings_;
    SettingsStore* store_;
    Random& random_;
    Trace& trace_;
    Consent memoryConsent_ = Consent::Unanswered;
    double clock_ = 0.0;
    std::vector<PendingLoad> loads_;
    std::vector<std::pair<AdKind, std::function<void(bool)>>> waiting_;  // for consent
    std::array<std::optional<bool>, kAdKinds> forcedFill_{};
    std::array<std::optional<double>, kAdKinds> lastShowAt_{};
    std::array<bool, kAdKinds> bannerVisible_{};
    std::optional<Showing> showing_;
    std::optional<AdKind> lastShown_;
};

}  // namespace engine
