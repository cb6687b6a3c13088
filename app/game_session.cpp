/*
 * Builds one world with its engine services, registers them with it, then loads scenes and steps
 * frames through it. The constructor follows dependency order, because later services take
 * references or raw pointers to earlier ones, and the destructor takes the world's objects down
 * before the services they may use. Setup problems are kept in fields instead of stopping
 * construction, so the owner reads SetupError before calling Start. After Start, each Step feeds
 * input to the world before the world advances.
 */
#include "app/game_session.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/render_settings.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/sound_volumes.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/user_bindings.h"
#include "engine/nav/nav_bake_folder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/tap_ray.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/app_identity.h"
#include "engine/services/link_opener.h"
#include "engine/services/online_services.h"
#include "engine/services/quit_request.h"
#include "engine/store/settings_store.h"
#include "game/core/session_services.h"

namespace app {

namespace {

constexpr const char* kUserBindingsFile = "input.json";

}  // namespace

GameSession::GameSession(const SessionOptions& options) {
    catalog_ = std::make_unique<engine::AssetCatalog>();
    meshes_ = std::make_unique<engine::MeshLibrary>();
    // The world and its log do not exist yet, so refused models are held in modelErrors_ and
    // logged once world_ is there.
    modelErrors_ = meshes_->LoadModels(options.assets);
    engine::RegisterRenderAssets(*catalog_, *meshes_);
    engine::RegisterUiSprites(*catalog_);
    engine::RegisterAudioClips(*catalog_);
    world_ = std::make_unique<engine::World>(*options.components);
    // Seeded before any scene loads, so runs with the same seed draw from the same point of the
    // random sequence.
    world_->Rng().Seed(options.seed);
    physics_ = std::make_unique<engine::PhysicsWorld>(*world_);
    for (const engine::LoadError& error : modelErrors_) world_->Log().Write(error.ToString());
    // Captures the library's raw pointer, so physics must not outlive meshes_; the destructor
    // resets physics_ while the library still exists. An unknown mesh name gives an empty corner
    // list.
    physics_->SetMeshSource([meshes = meshes_.get()](std::string_view name) {
        std::vector<glm::vec3> corners;
        if (const engine::MeshData* mesh = meshes->Find(name))
            for (const engine::MeshVertex& vertex : mesh->vertices) corners.push_back(vertex.position);
        return corners;
    });
    // memoryStore wins over dataDir, which is then not looked at. Otherwise an absent dataDir
    // falls back to the default folder, the same choice the key bindings make below.
    store_ = options.memoryStore
                 ? engine::SettingsStore::OpenInMemory(world_->Log())
                 : engine::SettingsStore::Open(engine::StoreFileIn(options.dataDir.value_or(engine::DefaultDataDir())),
                                               world_->Log());
    input_ = std::make_unique<engine::Input>();
    links_ = std::make_unique<engine::LinkOpener>(world_->Log());
    render_ = std::make_unique<engine::RenderSettings>();
    quit_ = std::make_unique<engine::QuitRequest>();

    engine::AssetFolder assets(options.assets);
    // A run with a store of its own keeps the player's key bindings beside it; a throw-away
    // store keeps them in memory.
    std::optional<std::filesystem::path> userBindings;
    if (!options.memoryStore)
        userBindings = options.dataDir.value_or(engine::DefaultDataDir()) / kUserBindingsFile;
    bindings_ = std::make_unique<engine::UserBindings>(assets.Config("input"), userBindings, world_->Log());
    bindings_->LoadInto(*input_);
    volumes_ = std::make_unique<engine::SoundVolumes>();
    std::vector<std::string> buildList;
    // On failure the reason stays in setupError_, and the list is emptied so that a partly read
    // one is never handed to the scene manager.
    if (!assets.ReadBuildList(buildList, setupError_)) buildList.clear();
    navBakes_ = std::make_unique<engine::NavBakeFolder>(assets.NavBakes());
    identity_ = std::make_unique<engine::AppIdentity>(engine::AppIdentity::Load(assets, world_->Log()));
    links_->SetStoreScheme(identity_->storeScheme);
    links_->EnableHandOff(options.handLinksToDesktop);
    online_ = std::make_unique<engine::OnlineServices>(*world_, assets, store_.get(), *catalog_);
    loader_ = std::make_unique<engine::SceneLoader>(*options.components, *catalog_, assets);
    // The build list is moved in here; from now on it is read through scenes_->BuildList().
    scenes_ = std::make_unique<engine::SceneManager>(*world_, *loader_, std::move(buildList));

    world_->Provide(*catalog_);
    world_->Provide(*meshes_);
    world_->Provide(*store_);
    world_->Provide(*input_);
    world_->Provide(*bindings_);
    world_->Provide(*volumes_);
    world_->Provide(*physics_);
    world_->Provide(*links_);
    world_->Provide(*render_);
    world_->Provide(*identity_);
    world_->Provide(*quit_);
    world_->Provide(*navBakes_);
    online_->ProvideTo(*world_);
    world_->Provide(*scenes_);
    // Game code reaches these without checking; this is the one check.
    if (const std::string missing = game::MissingSessionService(*world_); !missing.empty())
        setupError_ = "the session has no " + missing;
}

GameSession::~GameSession() {
    // The scene's last hooks may still use every service, so the objects go before the services.
    world_->Clear();
    // Physics and the scene manager were built on a reference to the world, so they go before it.
    // The remaining services are still alive while the world itself is destroyed.
    physics_.reset();
    scenes_.reset();
    world_.reset();
}

size_t GameSession::ModelCount() const {
    return meshes_->ModelCount();
}

// An empty result means the scene loaded. Without a scene name the build list needs at least one
// entry, and its first one is taken.
std::optional<engine::LoadError> GameSession::Start(const std::optional<std::string>& scene) {
    if (!scene && scenes_->BuildList().empty())
        return engine::LoadError{loader_->Assets().Root().string(), "", "the build list has no scenes"};
    return scenes_->LoadSceneNow(scene.value_or(scenes_->BuildList().front()));
}

void GameSession::Step(double realSeconds) {
    // Input is brought up to date first, and taps are cast into the world before it steps, so what
    // a tap triggers is in place when this frame's step runs.
    input_->Update(static_cast<float>(realSeconds));
    for (glm::vec2 tap : input_->TakeTaps()) engine::TapAt(*world_, tap, input_->ScreenSize());
    world_->Step(realSeconds);
}

}  // namespace app
