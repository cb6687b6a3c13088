/*
 * Starts a background load that is held back from activation, then polls it every frame to move
 * the progress bar and to release the scene. The handle asyncOper links the two halves: Load sets
 * it, and OnFrame does nothing while it is null.
 */
#include "game/menus/loading_manager.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/session_services.h"

namespace game {

void LoadingManager::Describe(engine::ClassInfo<LoadingManager>& c) {
    c.Field("LevelName", &LoadingManager::LevelName)
        .Field("loadingSlider", &LoadingManager::loadingSlider)
        .Operation("startLoading", &LoadingManager::startLoading)
        .Operation("ActivateScene", &LoadingManager::ActivateScene);
}

void LoadingManager::startLoading() { StartSequence(Load()); }

engine::Sequence LoadingManager::Load() {
    asyncOper = Scenes(GetWorld()).LoadSceneAsync(LevelName);
    if (!asyncOper) co_return;
    // Keeps the loaded scene from taking over until ActivateScene lifts the hold.
    asyncOper->SetAllowSceneActivation(false);
    // The finished load replaces this scene, so the wait normally never ends here.
    co_await engine::Until([this] { return asyncOper && asyncOper->IsDone(); });
}

void LoadingManager::OnFrame() {
    if (!asyncOper) return;
    if (loadingSlider) loadingSlider->SetValue(asyncOper->Progress());
    // The test is strict, so 0.8 still waits and 0.81 releases. Later frames just repeat the same
    // setting.
    if (asyncOper->Progress() > 0.8f) ActivateScene();
}

void LoadingManager::ActivateScene() {
    if (asyncOper) asyncOper->SetAllowSceneActivation(true);
}

}  // namespace game
