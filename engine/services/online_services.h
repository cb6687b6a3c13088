#pragma once

#include <memory>

#include "engine/services/ad_network_stand_in.h"
#include "engine/services/echo_sender.h"
#include "engine/services/network_status.h"
#include "engine/services/picture_library.h"
#include "engine/services/video_ad_sdk.h"
#include "engine/services/web_fetch.h"

namespace engine {

class AssetCatalog;
class AssetFolder;
class SettingsStore;
class World;

// Everything that reaches, or stands in for, the outside network: the network status and
// simulation, the echo sender behind the connectivity probe, the web fetch with the pictures it
// brings, and the stand-in ad networks with the video SDK. Settings come from the assets'
// config/network.json and config/ads.json.
class OnlineServices {
public:
    OnlineServices(World& world, const AssetFolder& assets, SettingsStore* store, AssetCatalog& catalog);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Provides every service to the world and hooks their deliveries into its frame: answers of
    // the background threads and the stand-in networks' progress arrive at the end of the frame.
    void ProvideTo(World& world);

    NetworkStatus& Network() { return network_; }
    EchoSender& Echoes() { return echoes_; }
    WebFetch& Fetch() { return fetch_; }
    PictureLibrary& Pictures() { return pictures_; }
    AdNetworkStandIn& AdNetworks() { return ads_; }
    VideoAdSdk& Video() { return video_; }

private:
    NetworkStatus network_;
    EchoSender echoes_;
    WebFetch fetch_;
    PictureLibrary pictures_;
    AdNetworkStandIn ads_;
    VideoAdSdk video_;
    // Hooks outlive nothing: they check this before touching the services.
    std::shared_ptr<OnlineServices*> self_ = std::make_shared<OnlineServices*>(this);
};

}  // namespace engine
