#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/load_error.h"
#include "engine/core/handle.h"

namespace engine {

class GameObject;
class SceneLoader;
class World;
struct StagedScene;

// An asynchronous scene load. Progress runs from 0 to 1; it holds at 0.9 until activation is
// allowed, and the scene replaces the current one at the end of the frame in which it reaches 1.
class AsyncLoad {
public:
    const std::string& SceneName() const { return scene_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    bool allowActivation_ = true;
    int stage_ = 0;
    std::unique_ptr<StagedScene> staged_;
};

// Loads scenes whole, by name or build position, replacing every object except the survivors.
// Scheduled loads happen at the end of the frame; a scene that fails to load leaves the running
// one as it was and writes a trace line naming the file and the problem.
class SceneManager {
public:
    SceneManager(World& world, const SceneLoader& loader, std::vector<std::string> buildList);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    const std::vector<std::string>& BuildList() const { return buildList_; }
    // Position in the build list, or -1.
    int BuildIndexOf(std::string_view scene) const;

    // Replaces the scene at the end of this frame. False (with a trace) for a name or position
    // not in the build list; the current scene then stays.
    bool LoadScene(std::string_view scene);
    bool LoadScene(int buildIndex);
    // Starts an asynchronous load; null (with a trace) for a name not in the build list.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view scene);
    // Loads at once (start-up, scenario steps). The error, when the scene was refused.
    std::optional<LoadError> LoadSceneNow(std::string_view scene);

    // True in the frame in which the scene was replaced: that frame's picture would show the new
    // scene before any of its components had a frame (its default camera, nothing set up), so a
    // window keeps the last picture up instead.
    bool SceneReplacedThisFrame() const;

    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveSceneIndex() const { return BuildIndexOf(activeName_); }

    // The object (moved to the root if needed) survives later loads.
    void KeepAcrossLoads(GameObject& object);
    bool IsSurvivor(const GameObject& object) const;

private:
    void EndOfFrame();
    void AdvanceAsync(AsyncLoad& load);
    void Replace(StagedScene& staged, const AsyncLoad* replacing);

    World& world_;
    const SceneLoader& loader_;
    std::vector<std::string> buildList_;
    std::string activeName_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
    std::vector<Handle> survivors_;
    std::optional<uint64_t> replacedOnFrame_;
};

}  // namespace engine
