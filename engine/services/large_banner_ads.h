#pragma once

#include "engine/core/class_info.h"

namespace engine {

class AdNetworkStandIn;

// The large-banner manager: a medium-rectangle banner at the bottom-left corner, loaded hidden
// and shown only on request. Its flag (readable and writable by its owner) is set once a banner
// has loaded and cleared when a load fails before any banner ever loaded; show, hide and destroy
// act only while it is set, a request only while it is clear and the device is connected.
class LargeBannerAds : public Component {
public:
    static void Describe(ClassInfo<LargeBannerAds>& c);

    void SetConnected(bool connected) { connected_ = connected; }

    void RequestLargeBanner();
    void ShowLargeBanner();
    void HideLargeBanner();
    void DestroyLargeBanner();

    bool LargeBannerFlag() const { return flag_; }
    void SetLargeBannerFlag(bool flag) { flag_ = flag; }

private:
    void SetVisible(bool visible);

    bool connected_ = false;
    bool flag_ = false;
    bool loaded_ = false;
    bool everLoaded_ = false;
};

}  // namespace engine
