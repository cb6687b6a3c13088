#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/game_time.h"
#include "engine/core/liveness.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/sequence_runner.h"
#include "engine/core/tag_index.h"
#include "engine/core/timeline.h"
#include "engine/core/trace.h"

namespace engine {

// The running game: every object and component, the clock, timed calls, sequences and the
// services components share. One frame is `Step`; its phases are in docs/engine.md.
class World {
public:
    explicit World(const Registry& registry);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Registry& GetRegistry() const { return registry_; }
    const Liveness& GetLiveness() const { return liveness_; }
    Trace& Log() { return trace_; }
    GameTime& Time() { return time_; }
    const GameTime& Time() const { return time_; }
    Random& Rng() { return random_; }

    // Objects. A new object is active and at the root unless given a parent; its components'
    // created calls run as soon as it is active in the hierarchy.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Get(Handle object) const { return liveness_.Object(object); }
    std::span<GameObject* const> Roots() const { return {roots_.data() + rootsFront_, roots_.size() - rootsFront_}; }

    // Changes whenever what the lookups below can find may have changed: an object created,
    // destroyed, moved in the hierarchy, renamed, retagged, or switched on or off. A lookup made
    // every frame can keep its answer while this stays the same.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    // The watched objects (GameObject::WatchMoves) whose world transform changed since the last
    // take, each once, in the order they first moved, into `out`; destroyed ones are left out.
    void TakeMovedWatched(std::vector<GameObject*>& out);

    // Lookups over objects active in the hierarchy, in hierarchy order. The searches by tag read
    // the tag's holders rather than the scene, and FindWithTag keeps its answers while
    // HierarchyVersion stays the same.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent() const;
    // Every object, active or not, depth first from the roots, parents before children.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // The first object in that order for which `match` holds, or null.
    GameObject* FindFirst(const std::function<bool(GameObject&)>& match) const;

    // Removes the object (and its children) or component at the end of this frame, or at the
    // end of the frame in which `delay` seconds of scaled time have passed.
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Gives each root its activity at once, then wakes the active ones in order: what a scene
    // load does, so that a created call hiding a later root keeps it hidden.
    void ActivateRoots(const std::vector<std::pair<GameObject*, bool>>& roots);

    // Destroys every object at once, hooks included: the end of a run.
    void Clear();
    // Removes the object at once, hooks included: for loaders discarding what they staged.
    void DestroyImmediately(GameObject& object);
    // The same for many roots, one after another, with a single pass over the frame lists. A root
    // that a hook has already destroyed is skipped.
    void DestroyImmediately(const std::vector<Handle>& roots);

    // A deep copy of `original` placed at a world position and rotation. References between
    // objects and components inside the copied tree point into the copy; others stay as they are.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Calls an operation by name on the first component of the object that has it (or on the
    // first component of class `componentClass` when given), as a button binding does.
    // Returns false, with a trace line, when there is no such operation or the argument does
    // not convert.
    bool Call(GameObject& object, std::string_view operation, const Value& argument = {},
              std::string_view componentClass = {});
    // Invokes one known operation on one component, converting the argument.
    bool Invoke(Component& component, const OperationInfo& operation, const Value& argument);

    // One frame of `realSeconds` (the fixed headless step unless told).
    void Step(double realSeconds = GameTime::kHeadlessStep);

    // Engine hooks: fixed physics steps (seconds of scaled time) and the end of the frame, where
    // scene changes are applied.
    void SetFixedStepHook(std::function<void(float)> hook) { fixedStep_ = std::move(hook); }
    const std::function<void(float)>& FixedStepHook() const { return fixedStep_; }
    void AddEndOfFrameHook(std::function<void()> hook) { endOfFrame_.push_back(std::move(hook)); }

    // Contacts as the physics reports them (and scenarios fake them): every created component of
    // an object active in the hierarchy hears of it, enabled or not.
    void NotifyTriggerEnter(GameObject& object, GameObject& other);
    void NotifyCollision(GameObject& object, const Collision& collision);
    void NotifyTap(GameObject& object);

    // Engine services (scene manager, settings store, input, ...), provided by whoever builds
    // the world. Service<T>() is null when nobody provided one.
    template <class T>
    void Provide(T& service) {
        services_[typeid(T)] = &service;
    }
    template <class T>
    T* Service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Class-wide state (what would be static fields), one instance per world so that every
    // fresh start of the game starts from the initial values.
    template <class S>
    S& Shared();

    // Internals used by components.
    Timeline& GetTimeline() { return timeline_; }
    SequenceRunner& Sequences() { return sequences_; }
    size_t ObjectCount() const { return objectCount_; }

private:
    friend class GameObject;
    friend class Component;

    // The roots as a walk over them reads them: looked up afresh at each index, so that a root
    // made during the walk, which may move the list, leaves the walk nothing freed to read.
    struct LiveRoots {
        const World* world;
        size_t size() const { return world->roots_.size() - world->rootsFront_; }
        GameObject* operator[](size_t i) const { return world->roots_[world->rootsFront_ + i]; }
    };

    void HierarchyChanged() { ++hierarchyVersion_; }
    // Whether a walk of the scene (depth first from the roots, parents before children) meets
    // `a` before `b`.
    bool WalksBefore(const GameObject& a, const GameObject& b) const;
    // Its index among its parent's children, or among the roots.
    size_t PlaceAmongSiblings(const GameObject& object) const;
    void Attach(GameObject& object, GameObject* parent);
    void Detach(GameObject& object);
    void RemoveRoot(GameObject& object);
    Component& AddComponentTo(GameObject& object, std::unique_ptr<Component> component,
                              const ClassInfoBase& type);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void CreateAndEnable(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void SweepDestroyed();
    void ForgetTimedCalls(Component& component);
    void RunFirstFrameCalls();
    void RunFrameCalls(std::vector<Component*>& list, void (Component::*hook)());
    void FireTimeline();
    GameObject* CopyTree(const GameObject& original, GameObject* parent,
                         std::unordered_map<const GameObject*, GameObject*>& objects,
                         std::unordered_map<const Component*, Component*>& components);

    const Registry& registry_;
    Liveness liveness_;
    Trace trace_;
    GameTime time_;
    Random random_;
    Timeline timeline_;
    SequenceRunner sequences_;

    std::vector<std::unique_ptr<GameObject>> storage_;  // indexed by handle index
    // The roots are roots_[rootsFront_...]: teardowns take roots from the front one after another,
    // and a gap there closes in constant time.
    std::vector<GameObject*> roots_;
    size_t rootsFront_ = 0;
    size_t objectCount_ = 0;
    uint64_t hierarchyVersion_ = 0;
    TagIndex tags_;
    // Scripts search by tag every frame; an answer holds until the hierarchy changes.
    mutable std::vector<std::pair<std::string, GameObject*>> tagSearches_;
    mutable uint64_t tagSearchesAt_ = 0;

    std::vector<Handle> movedWatched_;
    std::vector<Handle> startQueue_;
    std::vector<Component*> frameList_;
    std::vector<Component*> afterFrameList_;
    std::vector<Handle> destroyObjects_;
    std::vector<Handle> destroyComponents_;
    // Destroyed trees wait here until SweepDestroyed, so a teardown of many roots filters the
    // frame lists once rather than once per root; their memory stays valid until then.
    std::vector<std::unique_ptr<GameObject>> destroyed_;
    std::unordered_set<const Component*> destroyedComponents_;

    std::function<void(float)> fixedStep_;
    std::vector<std::function<void()>> endOfFrame_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
    std::unordered_map<std::type_index, void*> services_;
};

template <class T>
T* World::FindComponent() const {
    T* found = nullptr;
    FindFirst([&](GameObject& object) { return object.ActiveInHierarchy() && (found = object.GetComponent<T>()); });
    return found;
}

template <class S>
S& World::Shared() {
    auto& slot = shared_[typeid(S)];
    if (!slot) slot = std::make_shared<S>();
    return *static_cast<S*>(slot.get());
}

template <class T>
T* GameObject::AddComponent() {
    const ClassInfoBase* type = world_->GetRegistry().Of<T>();
    if (type == nullptr) return nullptr;
    return static_cast<T*>(AddComponent(*type));
}

template <class T>
Ref<T> MakeRef(T* component) {
    if (component == nullptr) return {};
    return Ref<T>(&component->GetWorld().GetLiveness(), component->GetHandle());
}

}  // namespace engine
