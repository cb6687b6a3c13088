#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/load_error.h"
#include "engine/core/game_time.h"

namespace engine {
class AssetCatalog;
struct AppIdentity;
class Input;
class UserBindings;
struct SoundVolumes;
class LinkOpener;
class MeshLibrary;
class NavBakeFolder;
class OnlineServices;
class QuitRequest;
class PhysicsWorld;
class Registry;
class SceneLoader;
class SceneManager;
class SettingsStore;
class World;
struct RenderSettings;
}  // namespace engine

namespace app {

struct SessionOptions {
    // Every component class the scenes may use: the game's, or the game's plus test fixtures.
    const engine::Registry* components = nullptr;
    std::filesystem::path assets = "assets";
    // Where the settings store lives; none: the user's data folder. Ignored with memoryStore.
    std::optional<std::filesystem::path> dataDir;
    bool memoryStore = false;  // a fresh store that is gone at the end of the run
    uint64_t seed = 1;
    // Links go to the desktop's handler (xdg-open): for windowed play only, never headless or tests.
    bool handLinksToDesktop = false;
};

// Everything one run of the game needs, wired together: the world with every engine service
// provided, the settings store, the scene manager over the assets folder.
class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Empty unless the assets folder itself is unusable (no build list could be read).
    const std::string& SetupError() const { return setupError_; }

    // The model files that were refused (and left out), each with its file and JSON pointer.
    const std::vector<engine::LoadError>& ModelErrors() const { return modelErrors_; }
    size_t ModelCount() const;

    // Loads `scene`, or the scene at build position 0.
    std::optional<engine::LoadError> Start(const std::optional<std::string>& scene);
    void Step(double realSeconds = engine::GameTime::kHeadlessStep);

    engine::World& World() { return *world_; }
    engine::SceneManager& Scenes() { return *scenes_; }
    engine::SceneLoader& Loader() { return *loader_; }
    engine::SettingsStore& Store() { return *store_; }
    engine::Input& Input() { return *input_; }
    engine::SoundVolumes& Volumes() { return *volumes_; }
    engine::PhysicsWorld& Physics() { return *physics_; }
    engine::LinkOpener& Links() { return *links_; }
    engine::OnlineServices& Online() { return *online_; }
    engine::RenderSettings& Render() { return *render_; }
    engine::QuitRequest& Quit() { return *quit_; }
    engine::NavBakeFolder& NavBakes() { return *navBakes_; }

private:
    std::string setupError_;
    std::vector<engine::LoadError> modelErrors_;
    std::unique_ptr<engine::AssetCatalog> catalog_;
    std::unique_ptr<engine::MeshLibrary> meshes_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::UserBindings> bindings_;
    std::unique_ptr<engine::SoundVolumes> volumes_;
    std::unique_ptr<engine::LinkOpener> links_;
    std::unique_ptr<engine::RenderSettings> render_;
    std::unique_ptr<engine::AppIdentity> identity_;
    std::unique_ptr<engine::QuitRequest> quit_;
    std::unique_ptr<engine::NavBakeFolder> navBakes_;
    std::unique_ptr<engine::OnlineServices> online_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::unique_ptr<engine::SceneManager> scenes_;
};

}  // namespace app
