/*
 * Connects the ad test screen's operations to the ad manager and the scene manager. The manager
 * reference is taken from the world's shared state on the first frame, and the three ad operations
 * forward to it. Leaving the screen does not depend on ads, so GoToNextScene works without a
 * manager.
 */
#include "game/ads/test_scene_ads_calling.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ads_calling_manager.h"
#include "game/core/scene_names.h"
#include "game/core/session_services.h"

namespace game {

void TestSceneAdsCalling::Describe(engine::ClassInfo<TestSceneAdsCalling>& c) {
    // These texts are the names the operations are reached by. "ShowAds" here is the screen's own
    // operation, distinct from the manager's "showAdds".
    c.Operation("ShowAds", &TestSceneAdsCalling::ShowAds)
        .Operation("ShowBigBannerAdd", &TestSceneAdsCalling::ShowBigBannerAdd)
        .Operation("HideBigBannerAdd", &TestSceneAdsCalling::HideBigBannerAdd)
        .Operation("GoToNextScene", &TestSceneAdsCalling::GoToNextScene);
}

// The slot is read once. If it is empty at this moment, the ad operations do nothing, as this
// class does not look again.
void TestSceneAdsCalling::OnFirstFrame() { adsmanager = GetWorld().Shared<AdsCallingManagerStatics>().AdsInstance; }

void TestSceneAdsCalling::ShowAds() {
    if (adsmanager) adsmanager->showAdds();
}

void TestSceneAdsCalling::ShowBigBannerAdd() {
    if (adsmanager) adsmanager->ShowBigBanner();
}

void TestSceneAdsCalling::HideBigBannerAdd() {
    if (adsmanager) adsmanager->HideBigBanner();
}

void TestSceneAdsCalling::GoToNextScene() {
    // The constant's text is "Gameplay"; "GamePlay", with a capital P, is a different scene.
    Scenes(GetWorld()).LoadScene(scenes::kAdTestFollowUp);
}

}  // namespace game
