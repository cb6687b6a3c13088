#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ad_network_stand_in.h"

namespace engine {

class Trace;

// The video network's SDK as the game calls it: initialise with a game identifier, ask whether a
// placement is ready, show it with a result callback (failed, skipped or finished). Behind it
// stands the stand-in network: once initialised with a known game identifier it keeps every
// configured placement loaded, loading it again after each show or failed load.
class VideoAdSdk {
public:
    VideoAdSdk(AdNetworkStandIn& networks, Trace& trace);

    void Initialize(const std::string& gameId, bool testMode);
    // An empty placement name stands for the default placement (the first configured).
    bool IsReady(const std::string& placement) const;
    // A placement that is not ready, or a screen already showing an ad, answers Failed at once.
    void Show(const std::string& placement, std::function<void(AdResult)> done);

private:
    struct Placement {
        std::string name;
        bool ready = false;
        bool loading = false;
    };

    Placement* Find(const std::string& placement);
    const Placement* Find(const std::string& placement) const;
    void Load(Placement& placement);

    AdNetworkStandIn& networks_;
    Trace& trace_;
    bool initialized_ = false;
    bool accepted_ = false;
    std::vector<Placement> placements_;
    // Callbacks from the networks check it, so none reaches an SDK that is gone.
    std::shared_ptr<VideoAdSdk*> self_ = std::make_shared<VideoAdSdk*>(this);
};

}  // namespace engine
