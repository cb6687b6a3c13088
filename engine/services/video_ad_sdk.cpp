/*
 * Keeps a small state machine for each configured placement: idle, loading or ready. Initialize
 * starts the first loads, a filled load makes a placement ready, and Show uses it up and loads it
 * again once the ad ends. The placement list is filled in the constructor and never resized
 * afterwards, so pointers from Find stay valid for the object's life.
 */
#include "engine/services/video_ad_sdk.h"

#include <algorithm>

#include "engine/core/trace.h"

namespace engine {

VideoAdSdk::VideoAdSdk(AdNetworkStandIn& networks, Trace& trace) : networks_(networks), trace_(trace) {
    for (const auto& name : networks_.Settings().videoPlacements) placements_.push_back({name});
}

void VideoAdSdk::Initialize(const std::string& gameId, bool testMode) {
    // Only the first call counts, even if its game id was refused; a later call with a known id
    // changes nothing.
    if (initialized_) return;
    initialized_ = true;
    const auto& known = networks_.Settings().videoGameIds;
    // An empty list of known ids accepts every game id.
    accepted_ = known.empty() || std::find(known.begin(), known.end(), gameId) != known.end();
    if (!accepted_) {
        trace_.Write("video network: game id " + gameId + " is not known; no videos will load");
        return;
    }
    trace_.Write("video network: initialised for game " + gameId + (testMode ? " in test mode" : ""));
    for (auto& placement : placements_) Load(placement);
}

VideoAdSdk::Placement* VideoAdSdk::Find(const std::string& placement) {
    if (placement.empty()) return placements_.empty() ? nullptr : &placements_.front();
    for (auto& entry : placements_)
        if (entry.name == placement) return &entry;
    return nullptr;
}

const VideoAdSdk::Placement* VideoAdSdk::Find(const std::string& placement) const {
    return const_cast<VideoAdSdk*>(this)->Find(placement);
}

bool VideoAdSdk::IsReady(const std::string& placement) const {
    const Placement* found = Find(placement);
    // The cap is asked about on each call, so a loaded placement can still answer not ready.
    return found && found->ready && !networks_.IsCapped(AdKind::Video);
}

void VideoAdSdk::Load(Placement& placement) {
    if (placement.loading || placement.ready) return;
    placement.loading = true;
    std::weak_ptr<VideoAdSdk*> self = self_;
    // The callback holds the name and a weak pointer, not the placement itself, and looks the
    // entry up again when the answer comes.
    networks_.Load(AdKind::Video, [self, name = placement.name](bool filled) {
        auto sdk = self.lock();
        if (!sdk) return;
        Placement* entry = (*sdk)->Find(name);
        if (!entry) return;
        entry->loading = false;
        entry->ready = filled;
        if (!filled) (*sdk)->Load(*entry);
    });
}

void VideoAdSdk::Show(const std::string& placement, std::function<void(AdResult)> done) {
    Placement* found = Find(placement);
    if (!found || !IsReady(placement)) {
        if (done) done(AdResult::Failed);
        return;
    }
    std::weak_ptr<VideoAdSdk*> self = self_;
    const bool shown = networks_.ShowFullScreen(AdKind::Video, [self, name = found->name, done](AdResult result) {
        // The caller hears the result before the SDK is locked, so a callback that destroys the
        // SDK is noticed by the test that follows.
        if (done) done(result);
        auto sdk = self.lock();
        if (!sdk) return;
        if (Placement* entry = (*sdk)->Find(name)) (*sdk)->Load(*entry);
    });
    if (!shown) {
        if (done) done(AdResult::Failed);
        return;
    }
    found->ready = false;
}

}  // namespace engine
