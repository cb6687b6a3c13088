#pragma once

#include "engine/core/class_info.h"

namespace game {

class AdsCallingManager;

// The ad test screen: buttons that ask the facade for ads and move on to the gameplay scene.
class TestSceneAdsCalling : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TestSceneAdsCalling>& c);

    void OnFirstFrame() override;

    void ShowAds();
    void ShowBigBannerAdd();
    void HideBigBannerAdd();
    void GoToNextScene();

    engine::Ref<AdsCallingManager> adsmanager;
};

}  // namespace game
