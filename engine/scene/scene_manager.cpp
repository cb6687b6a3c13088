/*
 * Swaps the world's contents for a scene from the build list. Immediate, scheduled and
 * asynchronous requests all meet in Replace, which takes a scene the loader has already staged
 * inactive beside the old one. Because staging comes before any destruction, a scene that is
 * refused leaves the running one alone. EndOfFrame steps the asynchronous loads first, then either
 * activates one that is ready or serves the name in pending_, not both.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/assets/render_settings.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {

SceneManager::SceneManager(World& world, const SceneLoader& loader, std::vector<std::string> buildList)
    : world_(world), loader_(loader), buildList_(std::move(buildList)) {
    // The hook captures this, so the manager must still exist whenever the world runs an end of
    // frame.
    world_.AddEndOfFrameHook([this] { EndOfFrame(); });
}

// Staged loads that were never activated still have inactive objects in the world, so the world
// and the loader must both outlive the manager.
SceneManager::~SceneManager() {
    for (auto& load : async_)
        if (load->staged_) loader_.Discard(world_, *load->staged_);
}

int SceneManager::BuildIndexOf(std::string_view scene) const {
    // The first match wins, so a name listed twice reports its lower position.
    auto it = std::find(buildList_.begin(), buildList_.end(), scene);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool SceneManager::LoadScene(std::string_view scene) {
    if (BuildIndexOf(scene) < 0) {
        world_.Log().Write("cannot load scene \"" + std::string(scene) + "\": it is not in the build list");
        return false;
    }
    // Only the name is noted here, so true means accepted, not loaded. A second call in the same
    // frame overwrites the first.
    pending_ = std::string(scene);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    // With three scenes, 0 to 2 pass; 3 is refused, and so is the -1 that BuildIndexOf gives for
    // an unknown name.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        world_.Log().Write("cannot load scene number " + std::to_string(buildIndex) + ": the build list has " +
                           std::to_string(buildList_.size()) + " scenes");
        return false;
    }
    pending_ = buildList_[static_cast<size_t>(buildIndex)];
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view scene) {
    if (BuildIndexOf(scene) < 0) {
        world_.Log().Write("cannot load scene \"" + std::string(scene) + "\": it is not in the build list");
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = std::string(scene);
    // Ownership is shared with the caller, so the load carries on even if the returned pointer is
    // dropped.
    async_.push_back(load);
    return load;
}

std::optional<LoadError> SceneManager::LoadSceneNow(std::string_view scene) {
    if (BuildIndexOf(scene) < 0)
        return LoadError{loader_.Assets().Scene(std::string(scene)).string(), "", "the scene is not in the build list"};
    auto staged = loader_.Stage(world_, std::string(scene));
    if (auto* error = std::get_if<LoadError>(&staged)) return *error;
    Replace(std::get<StagedScene>(staged), nullptr);
    return std::nullopt;
}

bool SceneManager::SceneReplacedThisFrame() const {
    // Before the first replacement the optional is empty, which equals no frame number, so the
    // answer is false.
    return replacedOnFrame_ == world_.Time().FrameCount();
}

void SceneManager::KeepAcrossLoads(GameObject& object) {
    // Replace decides what to keep by looking at roots only, so a kept child would be destroyed
    // along with its parent unless it is detached.
    if (object.Parent() != nullptr) object.SetParent(nullptr, /*keepWorld=*/true);
    if (!IsSurvivor(object)) survivors_.push_back(object.GetHandle());
}

bool SceneManager::IsSurvivor(const GameObject& object) const {
    return std::find(survivors_.begin(), survivors_.end(), object.GetHandle()) != survivors_.end();
}

void SceneManager::Replace(StagedScene& staged, const AsyncLoad* replacing) {
    // Loads begun by the scene that is going away go with it.
    for (auto& load : async_) {
        // The load being activated owns the very StagedScene that staged refers to, so it must not
        // be discarded or reset here.
        if (load.get() == replacing) continue;
        if (load->staged_) loader_.Discard(world_, *load->staged_);
        load->staged_.reset();
        // Callers may still hold these loads; setting both flags lets them see that the load ended
        // without its scene.
        load->done_ = load->failed_ = true;
    }
    async_.clear();
    // Cleared before any hook runs, so a LoadScene call made by a hook during the destruction or
    // activation below is kept for the next EndOfFrame.
    pending_.reset();
    std::erase_if(survivors_, [&](Handle h) { return world_.Get(h) == nullptr; });
    std::unordered_set<const GameObject*> keep;
    for (const std::vector<Handle>* kept : {&staged.roots, &survivors_})
        for (Handle h : *kept)
            if (const GameObject* root = world_.Get(h)) keep.insert(root);
    // The old scene goes first, through the ordinary destroy path (its hooks run), then the new
    // one wakes up.
    std::vector<Handle> leaving;
    // The staged roots are already among the world's roots, so without their place in keep the new
    // scene would be destroyed with the old. Handles are gathered first so that nothing is
    // destroyed while the list is walked.
    for (GameObject* root : world_.Roots())
        if (!keep.contains(root)) leaving.push_back(root->GetHandle());
    world_.DestroyImmediately(leaving);
    // Set between the two scenes' hooks: those of the leaving objects still see the old name,
    // those run by Activate see the new one.
    activeName_ = staged.name;
    replacedOnFrame_ = world_.Time().FrameCount();
    if (auto* render = world_.Service<RenderSettings>()) render->sky.Set(staged.sky);
    loader_.Activate(world_, staged);
}

void SceneManager::AdvanceAsync(AsyncLoad& load) {
    // One stage a frame, so that progress can be watched rising: read and parse, then build the
    // scene hidden, then hold at 0.9 until activation is allowed.
    switch (load.stage_) {
        case 0: {
            load.progress_ = 0.3f;
            load.stage_ = 1;
            break;
        }
        case 1: {
            // The file is first needed here, as Stage starts from the name alone; the step before
            // only raises the progress. A load requested in frame 10 shows 0.3 after that frame,
            // and at the end of frame 11 it is staged and, if allowed, activated in the same
            // EndOfFrame.
            auto staged = loader_.Stage(world_, load.scene_);
            if (auto* error = std::get_if<LoadError>(&staged)) {
                world_.Log().Write("cannot load scene \"" + load.scene_ + "\": " + error->ToString());
                load.failed_ = true;
                load.done_ = true;
                return;
            }
            load.staged_ = std::make_unique<StagedScene>(std::move(std::get<StagedScene>(staged)));
            load.progress_ = 0.9f;
            load.stage_ = 2;
            break;
        }
        default: break;
    }
}

void SceneManager::EndOfFrame() {
    for (auto& load : async_)
        if (!load->done_ && load->stage_ < 2) AdvanceAsync(*load);

    // The first finished load whose activation is allowed replaces the scene; any other
    // pending load is dropped with it, as the scene that started it is gone.
    auto ready = std::find_if(async_.begin(), async_.end(), [](const auto& load) {
        return !load->done_ && load->stage_ == 2 && load->allowActivation_;
    });
    if (ready != async_.end()) {
        // Replace clears async_, which invalidates the iterator and may release the last other
        // owner, so a copy keeps the load alive for the lines after it.
        std::shared_ptr<AsyncLoad> load = *ready;
        Replace(*load->staged_, load.get());
        load->staged_.reset();
        load->progress_ = 1.0f;
        load->done_ = true;
        return;
    }
    std::erase_if(async_, [](const auto& load) { return load->done_; });

    if (pending_) {
        // Copied and cleared before loading, so a scene that fails is not tried again every frame
        // and a request made by the new scene's hooks is not wiped afterwards.
        const std::string scene = *pending_;
        pending_.reset();
        if (auto error = LoadSceneNow(scene)) world_.Log().Write("cannot load scene \"" + scene + "\": " + error->ToString());
    }
}

}  // namespace engine
