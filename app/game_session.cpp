#include "app/game_session.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/asset_catalog.h"
#include "engine/scene/render_settings.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/app_identity.h"
#include "engine/services/link_opener.h"
#include "engine/store/settings_store.h"

namespace app {

GameSession::GameSession(const SessionOptions& options) {
    catalog_ = std::make_unique<engine::AssetCatalog>();
    world_ = std::make_unique<engine::World>(*options.components);
    world_->Rng().Seed(options.seed);
    store_ = options.memoryStore
                 ? engine::SettingsStore::OpenInMemory(world_->Log())
                 : engine::SettingsStore::Open(engine::StoreFileIn(options.dataDir.value_or(engine::DefaultDataDir())),
                                               world_->Log());
    input_ = std::make_unique<engine::Input>();
    links_ = std::make_unique<engine::LinkOpener>(world_->Log());
    render_ = std::make_unique<engine::RenderSettings>();

    engine::AssetFolder assets(options.assets);
    std::vector<std::string> buildList;
    if (!assets.ReadBuildList(buildList, setupError_)) buildList.clear();
    identity_ = std::make_unique<engine::AppIdentity>(engine::AppIdentity::Load(assets, world_->Log()));
    loader_ = std::make_unique<engine::SceneLoader>(*options.components, *catalog_, assets);
    scenes_ = std::make_unique<engine::SceneManager>(*world_, *loader_, std::move(buildList));

    world_->Provide(*catalog_);
    world_->Provide(*store_);
    world_->Provide(*input_);
    world_->Provide(*links_);
    world_->Provide(*render_);
    world_->Provide(*identity_);
    world_->Provide(*scenes_);
}

GameSession::~GameSession() {
    // The scene's last hooks may still use every service, so the objects go before the services.
    world_->Clear();
    scenes_.reset();
    world_.reset();
}

std::optional<engine::LoadError> GameSession::Start(const std::optional<std::string>& scene) {
    if (!scene && scenes_->BuildList().empty())
        return engine::LoadError{loader_->Assets().Root().string(), "", "the build list has no scenes"};
    return scenes_->LoadSceneNow(scene.value_or(scenes_->BuildList().front()));
}

void GameSession::Step(double realSeconds) { world_->Step(realSeconds); }

}  // namespace app
