/*
 * Simulates ad loads and full-screen shows on a private clock that moves only in Advance. A
 * request passes from Load into waiting_ while consent is open, otherwise through Begin into
 * loads_, and Complete decides its outcome once it is due. Full-screen ads share the single slot
 * showing_, which EndShow empties on time-out or on closing. ShowFullScreen checks neither for a
 * completed load nor for the cap, so that is left to its caller.
 */
#include "engine/services/ad_network_stand_in.h"

#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/store/settings_store.h"

namespace engine {

bool AdNetworkStandIn::Chance(double share) {
    // Certain outcomes draw nothing, so a build whose ads always fill leaves the game's random
    // sequence as it would be without ads.
    return share > 0.0 && random_.Value() < share;
}

AdNetworkStandIn::AdNetworkStandIn(AdSettings settings, SettingsStore* store, Random& random, Trace& trace)
    : settings_(std::move(settings)), store_(store), random_(random), trace_(trace) {}

AdNetworkStandIn::Consent AdNetworkStandIn::GetConsent() const {
    // A stored number that matches neither answer, 7 for instance, counts as unanswered and holds
    // requests back.
    const int32_t stored = store_ ? store_->Get(kConsentKey) : static_cast<int32_t>(memoryConsent_);
    if (stored == static_cast<int32_t>(Consent::Personalised)) return Consent::Personalised;
    if (stored == static_cast<int32_t>(Consent::NonPersonalised)) return Consent::NonPersonalised;
    return Consent::Unanswered;
}

void AdNetworkStandIn::SetConsent(Consent consent) {
    if (store_) store_->Set(kConsentKey, static_cast<int32_t>(consent));
    else memoryConsent_ = consent;
    trace_.Write(consent == Consent::Unanswered    ? "ads: consent will be asked again"
                 : consent == Consent::Personalised ? "ads: consent given for personalised ads"
                                                    : "ads: consent given for non-personalised ads only");
    if (consent == Consent::Unanswered) return;
    auto released = std::move(waiting_);
    waiting_.clear();
    // Latency starts at release, not at the request: with loadSeconds 2, a load queued at clock 5
    // and released at 20 is due at 22.
    for (auto& [kind, done] : released) Begin(kind, std::move(done));
}

void AdNetworkStandIn::Load(AdKind kind, std::function<void(bool filled)> done) {
    if (NeedsConsent()) {
        trace_.Write("ads: " + std::string(AdKindName(kind)) + " request waits for the consent answer");
        waiting_.emplace_back(kind, std::move(done));
        return;
    }
    Begin(kind, std::move(done));
}

void AdNetworkStandIn::Begin(AdKind kind, std::function<void(bool)> done) {
    loads_.push_back({kind, clock_ + settings_.Of(kind).loadSeconds, std::move(done)});
}

void AdNetworkStandIn::ForceFill(AdKind kind, bool filled) { forcedFill_[Index(kind)] = filled; }

bool AdNetworkStandIn::IsCapped(AdKind kind) const {
    const auto& last = lastShowAt_[Index(kind)];
    const double cap = settings_.Of(kind).capSeconds;
    // The cap runs from the start of the last show. With a cap of 30 and a show at 100, the kind
    // is capped at 129 and free at 130; a cap of 0 or a kind not yet shown is not held back.
    return last && cap > 0.0 && clock_ - *last < cap;
}

bool AdNetworkStandIn::ShowFullScreen(AdKind kind, std::function<void(AdResult)> done) {
    // A refused request's done is dropped without being called.
    if (showing_) return false;
    showing_ = Showing{kind, clock_ + settings_.Of(kind).showSeconds, std::move(done)};
    lastShowAt_[Index(kind)] = clock_;
    lastShown_ = kind;
    trace_.Write("ads: showing test " + std::string(AdKindName(kind)) + " " + settings_.Of(kind).unit);
    return true;
}

std::optional<AdKind> AdNetworkStandIn::FullScreenShowing() const {
    if (!showing_) return std::nullopt;
    return showing_->kind;
}

void AdNetworkStandIn::CloseFullScreen() {
    if (!showing_) return;
    EndShow(showing_->kind == AdKind::Video ? AdResult::Skipped : AdResult::Finished);
}

void AdNetworkStandIn::EndShow(AdResult result) {
    // The slot is emptied before the callback runs, so the callback can put up another ad at once;
    // otherwise ShowFullScreen would refuse it.
    auto done = std::move(showing_->done);
    showing_.reset();
    if (done) done(result);
}

std::optional<AdKind> AdNetworkStandIn::TakeLastShown() {
    auto shown = lastShown_;
    lastShown_.reset();
    return shown;
}

void AdNetworkStandIn::SetBannerVisible(AdKind kind, bool visible) { bannerVisible_[Index(kind)] = visible; }

bool AdNetworkStandIn::IsBannerVisible(AdKind kind) const { return bannerVisible_[Index(kind)]; }

void AdNetworkStandIn::Advance(double realSeconds) {
    clock_ += realSeconds;
    // This callback runs before the scan below, so a load it begins with zero latency completes in
    // this same call.
    if (showing_ && showing_->endsAt <= clock_) EndShow(AdResult::Finished);

    // Callbacks may start new loads; those wait for a later frame.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->dueAt <= clock_) {
            // Taken out before any callback runs, as a callback that calls Load may push into
            // loads_ and invalidate the iterator.
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& load : due) Complete(load);
}

void AdNetworkStandIn::Complete(PendingLoad& load) {
    const AdFormatSettings& format = settings_.Of(load.kind);
    const std::string what = "ads: " + std::string(AdKindName(load.kind)) + " " + format.unit;
    bool filled = false;
    // A forced result beats both rates and draws no random number. Otherwise failure is drawn
    // first and fill only after it passes: with failureRate 0.1 and fillRate 0.5, an even draw
    // fills 0.9 * 0.5, or 45 percent. Failure and no fill both reach done as false; only the trace
    // tells them apart.
    if (const auto& forced = forcedFill_[Index(load.kind)]) {
        filled = *forced;
        trace_.Write(what + (filled ? " loaded" : " no fill"));
    } else if (Chance(format.failureRate)) {
        trace_.Write(what + " failed: network error");
    } else {
        // A rate of 1 skips the draw here, and a rate of 0 is stopped inside Chance.
        filled = format.fillRate >= 1.0 || Chance(format.fillRate);
        trace_.Write(what + (filled ? " loaded" : " no fill"));
    }
    // Consent is read at completion, so an answer changed while the load was under way counts.
    if (filled)
        trace_.Write(what + (GetConsent() == Consent::Personalised ? " is personalised" : " is not personalised"));
    if (load.done) load.done(filled);
}

}  // namespace engine
