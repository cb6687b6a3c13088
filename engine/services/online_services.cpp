/*
 * Builds the network-facing services from the assets' settings and lends them to the world, whose
 * end-of-frame hook then drives their deliveries.
 */
#include "engine/services/online_services.h"

#include "engine/assets/asset_folder.h"
#include "engine/core/world.h"

namespace engine {

// Members are built in declaration order, so ads_ exists before video_ reads its placements from
// it.
OnlineServices::OnlineServices(World& world, const AssetFolder& assets, SettingsStore* store, AssetCatalog& catalog)
    : network_(NetworkStatus::Load(assets, world.Log())),
      fetch_(assets.Root(), world.Log()),
      pictures_(catalog),
      ads_(AdSettings::Load(assets, world.Log()), store, world.Rng(), world.Log()),
      video_(ads_, world.Log()) {}

OnlineServices::~OnlineServices() = default;

void OnlineServices::ProvideTo(World& world) {
    world.Provide(network_);
    world.Provide(echoes_);
    world.Provide(fetch_);
    world.Provide(pictures_);
    world.Provide(ads_);
    world.Provide(video_);
    // The capture is weak because a shared one would keep self_ from expiring, and the test below
    // would pass after the services are gone.
    world.AddEndOfFrameHook([&world, self = std::weak_ptr<OnlineServices*>(self_)] {
        auto services = self.lock();
        if (!services) return;
        (*services)->echoes_.DeliverCompleted();
        (*services)->fetch_.DeliverCompleted();
        (*services)->ads_.Advance(world.Time().UnscaledDeltaTime());
    });
}

}  // namespace engine
