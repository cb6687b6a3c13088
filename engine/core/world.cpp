/*
 * Owns the scene's objects and components and drives them through creation, activation, the calls
 * of each frame and destruction. Step sets the order within a frame. Destroying normally just
 * marks and queues; FlushDestroyed later runs the hooks through DestroyNow, which unlinks objects
 * but keeps them in memory until SweepDestroyed. Queues and timed entries hold handles, so one
 * whose target is gone resolves to null and is skipped. Hooks may call back into the world, so
 * state flags are set before a hook runs and tested again after it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/tree_walk.h"

namespace engine {

World::World(const Registry& registry) : registry_(registry), sequences_(*this) {}

// Clearing in the destructor body lets the destroy hooks run while the world's members still
// exist.
World::~World() { Clear(); }

// All flags are set before the first activation, so hooks of an early root already see the final
// flags of later ones. Those hooks may also switch off, activate, destroy or reparent a later
// root, which is why each root is tested again just before its turn.
void World::ActivateRoots(const std::vector<std::pair<GameObject*, bool>>& roots) {
    for (const auto& [root, active] : roots) root->activeSelf_ = active;
    for (const auto& [root, active] : roots)
        if (root->activeSelf_ && !root->activeInHierarchy_ && !root->destroying_ && root->parent_ == nullptr)
            Activate(*root);
}

// Marking leaves the root list untouched, so it can be iterated here; roots leave it only during
// the flush.
void World::Clear() {
    // Quitting tears the scene down through the ordinary destroy path, hooks included.
    for (GameObject* root : Roots()) MarkForDestroy(*root);
    FlushDestroyed();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    object.handle_ = liveness_.objects.Insert(&object);
    // An object's owner sits at its handle's index, which is how DestroyNow finds it again. Index
    // 5 with three slots grows the storage to six.
    if (storage_.size() <= object.handle_.index) storage_.resize(object.handle_.index + 1);
    storage_[object.handle_.index] = std::move(owned);
    ++objectCount_;
    Attach(object, parent);
    // An object created under an inactive parent starts inactive, and components added to it get
    // no hooks until Activate reaches it.
    object.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    return object;
}

// Adds to the end of the new sibling list without leaving an old one, so an object that already
// has a place must go through Detach first. The live roots are the entries of roots_ from
// rootsFront_ on.
void World::Attach(GameObject& object, GameObject* parent) {
    HierarchyChanged();
    object.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&object);
    } else {
        // Closing the gap once it is as long as the list keeps the cost per root constant.
        if (rootsFront_ > 0 && rootsFront_ >= roots_.size() - rootsFront_) {
            // With ten entries and rootsFront_ at 5, five live roots move down over a gap of five;
            // at 4, six would have to move for a gap of four, so it waits.
            roots_.erase(roots_.begin(), roots_.begin() + static_cast<std::ptrdiff_t>(rootsFront_));
            rootsFront_ = 0;
        }
        roots_.push_back(&object);
    }
    object.MarkWorldStale();
}

// Leaves the object in no sibling list at all. The parent is cleared last because it decides which
// list to remove from.
void World::Detach(GameObject& object) {
    HierarchyChanged();
    if (object.parent_)
        std::erase(object.parent_->children_, &object);
    else
        RemoveRoot(object);
    object.parent_ = nullptr;
}

void World::RemoveRoot(GameObject& object) {
    // Looked for from both ends at once, and the shorter side moves up: removing the first or
    // the last root costs the same however many there are.
    const auto first = roots_.begin() + static_cast<std::ptrdiff_t>(rootsFront_);
    // Sibling order survives either way. From A B C D E, removing B shifts A up one slot and
    // advances rootsFront_, leaving A C D E; removing D shifts E down and drops the last slot,
    // leaving A B C E.
    auto low = first;
    auto high = roots_.end();
    while (low < high) {
        if (*low == &object) {
            std::move_backward(first, low, low + 1);
            ++rootsFront_;
            return;
        }
        if (*(high - 1) == &object) {
            std::move(high, roots_.end(), high - 1);
            roots_.pop_back();
            return;
        }
        ++low;
        --high;
    }
}

// Entries are handles because an object may be destroyed between moving and being collected here.
// movePending_ is reset together with the list so that the two stay in step.
void World::TakeMovedWatched(std::vector<GameObject*>& out) {
    out.clear();
    for (Handle moved : movedWatched_)
        if (GameObject* object = Get(moved)) {
            object->movePending_ = false;
            out.push_back(object);
        }
    movedWatched_.clear();
}

// Inactive objects and those marked for destruction are visited too; callers filter for
// themselves.
void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    WalkTrees(LiveRoots{this}, [&](GameObject& object) {
        visit(object);
        return WalkOn::IntoChildren;
    });
}

GameObject* World::FindFirst(const std::function<bool(GameObject&)>& match) const {
    return WalkTrees(LiveRoots{this}, [&](GameObject& object) {
        return match(object) ? WalkOn::Stop : WalkOn::IntoChildren;
    });
}

// A name with a slash is a path from a root: "a/b/c" looks for "b/c" under each root named "a",
// going on to the next such root when the match is missing or inactive. A plain name is looked for
// at every depth.
GameObject* World::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        const size_t slash = name.find('/');
        for (GameObject* root : Roots()) {
            if (root->Name() != name.substr(0, slash)) continue;
            GameObject* found = root->FindChild(name.substr(slash + 1));
            if (found && found->ActiveInHierarchy()) return found;
        }
        return nullptr;
    }
    return FindFirst([&](GameObject& object) { return object.ActiveInHierarchy() && object.Name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Answers hold only for the hierarchy version they were found in, so whatever can change a
    // result has to raise the version. Misses are remembered as null as well.
    if (tagSearchesAt_ != hierarchyVersion_) {
        tagSearches_.clear();
        tagSearchesAt_ = hierarchyVersion_;
    }
    for (const auto& [searched, found] : tagSearches_)
        if (searched == tag) return found;
    GameObject* found = nullptr;
    // Holders need not come in walk order, so the earliest active one is picked by comparison.
    // Both branches thus give the first active match of a depth-first walk.
    if (TagIndex::Indexes(tag)) {
        for (GameObject* holder : tags_.Holders(tag))
            if (holder->ActiveInHierarchy() && (found == nullptr || WalksBefore(*holder, *found))) found = holder;
    } else {
        found = FindFirst([&](GameObject& object) { return object.ActiveInHierarchy() && object.Tag() == tag; });
    }
    tagSearches_.emplace_back(tag, found);
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    if (!TagIndex::Indexes(tag)) {
        ForEachObject([&](GameObject& object) {
            if (object.ActiveInHierarchy() && object.Tag() == tag) found.push_back(&object);
        });
        return found;
    }
    for (GameObject* holder : tags_.Holders(tag))
        if (holder->ActiveInHierarchy()) found.push_back(holder);
    // Sorting gives indexed tags the same order that the full walk above produces for the others.
    std::sort(found.begin(), found.end(), [&](const GameObject* a, const GameObject* b) { return WalksBefore(*a, *b); });
    return found;
}

// A linear search, so the cost grows with the number of siblings.
size_t World::PlaceAmongSiblings(const GameObject& object) const {
    const auto siblings = object.parent_ ? std::span<GameObject* const>(object.parent_->children_) : Roots();
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), &object) - siblings.begin());
}

bool World::WalksBefore(const GameObject& a, const GameObject& b) const {
    // Up from both to the same depth, then on up to the children of one parent (or to two
    // roots), whose order among their siblings is the walk's order.
    auto depth = [](const GameObject* object) {
        size_t d = 0;
        for (; object->parent_ != nullptr; object = object->parent_) ++d;
        return d;
    };
    const GameObject* x = &a;
    const GameObject* y = &b;
    // Take a parent with children P and Q, a being a child of P and b being Q itself. a is one
    // deeper, so x climbs to P; x and y now share a parent, and P's place 0 against Q's 1 puts a
    // first.
    size_t dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx) x = x->parent_;
    for (; dy > dx; --dy) y = y->parent_;
    if (x == y) return &a != &b && x == &a;  // an ancestor comes before what is under it
    // Two roots both have a null parent, which ends this loop for objects in different trees.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return PlaceAmongSiblings(*x) < PlaceAmongSiblings(*y);
}

// Takes ownership. The class's frame hooks decide which lists the component joins, so a class
// without them costs nothing per frame.
Component& World::AddComponentTo(GameObject& object, std::unique_ptr<Component> owned,
                                 const ClassInfoBase& type) {
    Component& component = *owned;
    component.owner_ = &object;
    component.class_ = &type;
    component.classId_ = type.Id();
    component.handle_ = liveness_.components.Insert(&component);
    object.components_.push_back(std::move(owned));
    if (type.HasFrame()) frameList_.push_back(&component);
    if (type.HasAfterFrame()) afterFrameList_.push_back(&component);
    // Hooks can run inside this call, so owner, class, handle and list entries must all be in
    // place by now. On an inactive object they wait for Activate.
    if (object.activeInHierarchy_) CreateAndEnable(component);
    return component;
}

// Activation runs in two passes: first the whole subtree becomes active in the hierarchy, then
// its components get their created and enabled calls object by object, parents first. A hook
// that deactivates something later in the walk keeps it from being called.
void World::Activate(GameObject& root) {
    HierarchyChanged();
    std::vector<GameObject*> activated;
    WalkTree(root, [&](GameObject& object) {
        // The root is exempt because its caller has already decided to activate it. A child
        // switched off by its own flag keeps everything below it inactive too.
        if (&object != &root && !object.activeSelf_) return WalkOn::PastChildren;
        object.activeInHierarchy_ = true;
        activated.push_back(&object);
        return WalkOn::IntoChildren;
    });
    for (GameObject* object : activated) {
        // Indexed, with the size read each time, because a hook may add components. Those were
        // already created on being added, and CreateAndEnable does not repeat calls that were
        // made.
        for (size_t i = 0; i < object->components_.size(); ++i) {
            if (!object->activeInHierarchy_) break;
            CreateAndEnable(*object->components_[i]);
        }
    }
}

void World::Deactivate(GameObject& root) {
    HierarchyChanged();
    std::vector<GameObject*> deactivated;
    WalkTree(root, [&](GameObject& object) {
        // What is already inactive had its components disabled earlier, so its subtree is passed
        // by.
        if (!object.activeInHierarchy_) return WalkOn::PastChildren;
        object.activeInHierarchy_ = false;
        deactivated.push_back(&object);
        return WalkOn::IntoChildren;
    });
    for (GameObject* object : deactivated) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            if (object->activeInHierarchy_) break;  // a hook switched it back on
            DisableComponent(component);
            // Sequences stop even for a component that was not live, since DisableComponent
            // returns early for those.
            component.StopSequences();
        }
    }
}

void World::CreateAndEnable(Component& component) {
    if (component.destroying_) return;
    if (!component.created_) {
        // Set before the hook, so that a nested call during OnCreate cannot create the component
        // twice.
        component.created_ = true;
        component.OnCreate();
    }
    // OnCreate may have disabled the component, marked it or deactivated its object, so everything
    // is tested afresh.
    if (component.enabled_ && !component.live_ && !component.destroying_ &&
        component.owner_->activeInHierarchy_)
        EnableComponent(component);
}

void World::EnableComponent(Component& component) {
    if (component.live_) return;
    component.live_ = true;
    // Switching off and on again before the first frame must not queue the component twice. The
    // queue holds a handle because the component may be gone by the time it is read.
    if (!component.started_ && !component.queuedForStart_) {
        component.queuedForStart_ = true;
        startQueue_.push_back(component.handle_);
    }
    component.OnEnable();
}

// Does nothing unless the component is live, so the destroy paths can call it unconditionally and
// OnDisable still pairs with OnEnable.
void World::DisableComponent(Component& component) {
    if (!component.live_) return;
    component.live_ = false;
    component.OnDisable();
}

// With a delay the object is not marked until the entry fires, so it keeps getting its calls: a
// delay of 2 at time 10 takes effect at 12. Zero or less marks it now, and it goes at the next
// flush.
void World::Destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        timeline_.Add({Timeline::Kind::DestroyObject, object.handle_, nullptr,
                       time_.TimeSinceStart() + PreciseSeconds(delay), 0.0});
        return;
    }
    MarkForDestroy(object);
}

void World::Destroy(Component& component, float delay) {
    if (delay > 0.0f) {
        timeline_.Add({Timeline::Kind::DestroyComponent, component.handle_, nullptr,
                       time_.TimeSinceStart() + PreciseSeconds(delay), 0.0});
        return;
    }
    MarkForDestroy(component);
}

// Hooks run and memory is released before this returns, so pointers to the object, its components
// or its descendants are dead afterwards.
void World::DestroyImmediately(GameObject& object) {
    MarkForDestroy(object);
    DestroyNow(object);  // the queued handle is stale now and the flush skips it
    SweepDestroyed();
}

void World::DestroyImmediately(const std::vector<Handle>& roots) {
    for (Handle h : roots) {
        // A handle whose object went along with an earlier root resolves to null here. One sweep
        // then serves the whole batch.
        GameObject* root = liveness_.Object(h);
        if (root == nullptr) continue;
        MarkForDestroy(*root);
        DestroyNow(*root);
    }
    SweepDestroyed();
}

void World::MarkForDestroy(GameObject& object) {
    if (object.destroying_) return;
    // The whole subtree is flagged at once, so its components stop getting frame calls before the
    // flush, but only the top is queued. If a descendant was queued earlier, whichever goes second
    // is either already detached or a stale handle.
    WalkTree(object, [](GameObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) c->destroying_ = true;
        return WalkOn::IntoChildren;
    });
    destroyObjects_.push_back(object.handle_);
}

void World::MarkForDestroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    destroyComponents_.push_back(component.handle_);
}

void World::FlushDestroyed() {
    // Destroy hooks may destroy more; a bounded number of rounds keeps a misbehaving hook from
    // hanging the frame.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        std::vector<Handle> components;
        // Swapping empties the queue, so what hooks add goes to the next round instead of growing
        // the list being read. Anything left after the last round stays queued for a later flush.
        components.swap(destroyComponents_);
        for (Handle h : components)
            if (Component* c = liveness_.ComponentAt(h)) DestroyNow(*c);
        std::vector<Handle> objects;
        objects.swap(destroyObjects_);
        for (Handle h : objects)
            if (GameObject* o = liveness_.Object(h)) DestroyNow(*o);
        SweepDestroyed();
    }
}

void World::ForgetTimedCalls(Component& component) {
    for (Handle id : component.timedCalls_) timeline_.Cancel(id);
    component.timedCalls_.clear();
}

// The erase at the end frees the component, so nothing may use it after that.
void World::DestroyNow(Component& component) {
    DisableComponent(component);
    component.StopSequences();
    if (component.created_) component.OnDestroy();
    // OnDestroy may have started new sequences, so they are stopped a second time.
    component.StopSequences();
    ForgetTimedCalls(component);
    liveness_.components.Remove(component.handle_);
    Component* gone = &component;
    std::erase(frameList_, gone);
    std::erase(afterFrameList_, gone);
    std::erase_if(component.owner_->components_, [&](const auto& c) { return c.get() == gone; });
}

void World::DestroyNow(GameObject& root) {
    // Works on the tree as it stands now, so a child added after marking is destroyed as well.
    HierarchyChanged();
    // Children first: every component of the tree is disabled, then every one is destroyed.
    std::vector<GameObject*> order;
    WalkTree(
        root, [](GameObject&) { return WalkOn::IntoChildren; },
        [&](GameObject& object) { order.push_back(&object); });
    for (GameObject* object : order) {
        object->activeInHierarchy_ = false;
        HierarchyChanged();  // the hooks below may search, and must not find this object
        for (auto& c : object->components_) {
            DisableComponent(*c);
            c->StopSequences();
        }
    }
    // Disabling has finished for the whole tree by now, and every component is still allocated, so
    // an OnDestroy hook can still reach its neighbours in memory.
    for (GameObject* object : order) {
        for (auto& c : object->components_) {
            if (c->created_) c->OnDestroy();
            c->StopSequences();
            ForgetTimedCalls(*c);
            liveness_.components.Remove(c->handle_);
            // Collected instead of erased from the frame lists one by one, so that a large tree
            // costs one pass over each list in SweepDestroyed.
            destroyedComponents_.insert(c.get());
        }
    }
    // Only the root is unlinked; links inside the tree go away with it.
    Detach(root);
    for (GameObject* object : order) {
        tags_.Remove(*object);
        liveness_.objects.Remove(object->handle_);
        --objectCount_;
    }
    // Ownership moves out before the freed handle index can be given to a new object. The objects
    // stay in memory until the sweep.
    for (GameObject* object : order) destroyed_.push_back(std::move(storage_[object->handle_.index]));
}

void World::SweepDestroyed() {
    if (!destroyedComponents_.empty()) {
        // The frame lists are purged before destroyed_ releases the memory, so they never keep a
        // pointer to a freed component past the sweep.
        auto dead = [&](const Component* c) { return destroyedComponents_.contains(c); };
        std::erase_if(frameList_, dead);
        std::erase_if(afterFrameList_, dead);
        destroyedComponents_.clear();
    }
    destroyed_.clear();
}

// The first two branches pass the argument on without copying a Value. Otherwise an int 3 reaches
// a float operation as 3.0, while a text is refused, traced and reported as false.
bool World::Invoke(Component& component, const OperationInfo& operation, const Value& argument) {
    static const Value kNothing;
    if (operation.param == ParamKind::None) {
        operation.invoke(component, kNothing);
        return true;
    }
    if (argument.Kind() == operation.param) {
        operation.invoke(component, argument);
        return true;
    }
    std::optional<Value> converted = ConvertArgument(argument, operation.param);
    if (!converted) {
        trace_.Write(component.Class().Name() + "." + operation.name + " takes " +
                     std::string(ParamKindName(operation.param)) + ", not " + argument.Describe());
        return false;
    }
    operation.invoke(component, *converted);
    return true;
}

bool World::Call(GameObject& object, std::string_view operation, const Value& argument,
                 std::string_view componentClass) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!componentClass.empty() && component.Class().Name() != componentClass) continue;
        // The first component that has the operation decides the result: if it refuses the
        // argument, later components are not tried.
        if (const OperationInfo* op = component.Class().FindOperation(operation))
            return Invoke(component, *op, argument);
    }
    trace_.Write(object.Name() + " has no operation " + std::string(operation) +
                 (componentClass.empty() ? "" : " on " + std::string(componentClass)));
    return false;
}

// Fills both maps from original to copy as it recurses. References inside copied fields still
// point at the originals until Instantiate remaps them.
GameObject* World::CopyTree(const GameObject& original, GameObject* parent,
                            std::unordered_map<const GameObject*, GameObject*>& objects,
                            std::unordered_map<const Component*, Component*>& components) {
    GameObject& copy = CreateObject(original.name_, parent);
    objects[&original] = &copy;
    copy.SetTag(original.tag_);
    copy.activeSelf_ = parent == nullptr ? false : original.activeSelf_;  // the root waits
    // CreateObject makes a root active; clearing that before components are added keeps
    // AddComponentTo from running their hooks.
    copy.activeInHierarchy_ = false;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    for (const auto& source : original.components_) {
        const ClassInfoBase& type = source->Class();
        Component& target = AddComponentTo(copy, type.Create(), type);
        target.enabled_ = source->enabled_;
        for (const FieldInfo& field : type.Fields()) field.type->copy(field.In(&target), field.In(source.get()));
        components[source.get()] = &target;
    }
    for (GameObject* child : original.children_) CopyTree(*child, &copy, objects, components);
    return &copy;
}

GameObject& World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    // The copy is built detached and inactive, so no hook sees it half made.
    GameObject& copy = *CopyTree(original, nullptr, objects, components);
    for (const auto& [source, target] : components) {
        for (const FieldInfo& field : target->Class().Fields()) {
            VisitReferences(
                field.In(target), *field.type,
                [&](ObjectRef& ref) {
                    // Only references into the copied tree are in the map. Null ones and those to
                    // outside objects are not found and stay as copied.
                    auto it = objects.find(ref.Get());
                    if (it != objects.end()) ref = it->second->Ref();
                },
                [&](ComponentRefBase& ref) {
                    auto it = components.find(ref.GetComponent());
                    if (it != components.end()) ref.Reset(&liveness_, it->second->handle_);
                });
        }
    }
    // Attaching waits until copying is over: an original instantiated under itself would otherwise
    // gain the copy among the children still being copied.
    if (parent) copy.SetParent(parent);
    copy.SetPosition(position);
    copy.SetRotation(rotation);
    // Uses the original's own flag, not its state in the hierarchy, so copying a switched-on
    // object from under an inactive parent gives a switched-on copy.
    copy.SetActive(original.activeSelf_);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    return Instantiate(original, original.Position(), original.Rotation(), parent);
}

void World::RunFirstFrameCalls() {
    std::vector<Handle> queue;
    // Components enabled by these hooks go into the fresh queue and wait for the next Step.
    queue.swap(startQueue_);
    for (Handle h : queue) {
        Component* c = liveness_.ComponentAt(h);
        if (c == nullptr) continue;
        // Cleared before the tests below, so a component skipped for being disabled can be queued
        // again when it is next enabled.
        c->queuedForStart_ = false;
        if (c->started_ || !c->live_ || c->destroying_) continue;
        c->started_ = true;
        c->OnFirstFrame();
    }
}

// The pass bounds itself by the starting count and by the current size, as a hook may also shrink
// the list.
void World::RunFrameCalls(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components added by a hook join the list but not this pass: they have not started yet.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->live_ && c->started_ && !c->destroying_) (c->*hook)();
    }
}

// Timed destroys only mark their target here; Step removes it in the flush that follows in the
// same frame.
void World::FireTimeline() {
    timeline_.FireDue(time_.TimeSinceStart(), [&](Handle, const Timeline::Entry& entry) {
        switch (entry.kind) {
            case Timeline::Kind::Call: {
                Component* c = liveness_.ComponentAt(entry.target);
                if (c == nullptr) return false;
                entry.operation->invoke(*c, Value{});
                return true;
            }
            case Timeline::Kind::Wake: sequences_.Resume(entry.target); return true;
            case Timeline::Kind::DestroyObject:
                if (GameObject* o = liveness_.Object(entry.target)) MarkForDestroy(*o);
                return true;
            case Timeline::Kind::DestroyComponent:
                if (Component* c = liveness_.ComponentAt(entry.target)) MarkForDestroy(*c);
                return true;
        }
        return true;
    });
}

namespace {

// Activity is checked once, before the first hook. Disabled components are notified as well; only
// those being destroyed are left out. Components added by a hook do not hear the current event.
template <class Hook>
void Notify(GameObject& object, Hook&& hook) {
    if (!object.ActiveInHierarchy()) return;
    const size_t count = object.Components().size();
    for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        if (!c.IsBeingDestroyed()) hook(c);
    }
}

}  // namespace

void World::NotifyTriggerEnter(GameObject& object, GameObject& other) {
    Notify(object, [&](Component& c) { c.OnTriggerEnter(other); });
}

void World::NotifyCollision(GameObject& object, const Collision& collision) {
    Notify(object, [&](Component& c) { c.OnCollision(collision); });
}

void World::NotifyTap(GameObject& object) {
    Notify(object, [&](Component& c) { c.OnTap(); });
}

void World::Step(double realSeconds) {
    time_.BeginFrame(realSeconds);
    // A frame may owe no fixed steps or several. They run before the first-frame calls, so a
    // component enabled during one still gets OnFirstFrame and OnFrame in this Step.
    for (int i = 0; i < time_.FixedStepsDue(); ++i)
        if (fixedStep_) fixedStep_(time_.FixedDeltaTime());
    RunFirstFrameCalls();
    RunFrameCalls(frameList_, &Component::OnFrame);
    FireTimeline();
    sequences_.ResumeFrameWaiters();
    RunFrameCalls(afterFrameList_, &Component::OnAfterFrame);
    // Flushed once so that the end-of-frame hooks find marked objects already gone, and again so
    // that whatever those hooks destroy does not wait for the next frame.
    FlushDestroyed();
    for (auto& hook : endOfFrame_) hook();
    FlushDestroyed();
}

}  // namespace engine
