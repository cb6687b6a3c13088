#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/components_of.h"
#include "engine/core/handle.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class ClassInfoBase;
class MessageName;
struct OperationRoute;
class World;

enum class Space { Self, World };

// A scene object: name, tag, activity, children, a transform and its components.
// Axes: +X right, +Y up, +Z forward; Euler angles in degrees, applied Z, then X, then Y.
class GameObject {
public:
    // The tag every object has until it is given another.
    static constexpr std::string_view kUntagged = "Untagged";

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& GetWorld() const { return *world_; }
    Handle GetHandle() const { return handle_; }
    ObjectRef Ref() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Activity: the own flag, and whether it and every ancestor are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return destroying_; }

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    // Keeps the local transform unless keepWorld, which keeps the world placement instead.
    void SetParent(GameObject* parent, bool keepWorld = false);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // A direct or deeper child by name, or by a '/'-separated path of names.
    GameObject* FindChild(std::string_view path) const;

    // Transform, local to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkWorldStale();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        MarkWorldStale();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkWorldStale();
    }

    // Transform, in the world. The world matrix and rotation are kept from one read to the next
    // and worked out again only after this object or an ancestor moved or was reparented.
    const glm::mat4& LocalToWorld() const;
    // Its inverse, kept likewise: every placement of an object in the world under a parent that
    // stands still (a group of traffic cars, say) asks for the parent's.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Changes whenever the world transform changes after this call: a cheap test of whether an
    // object moved since it was last looked at.
    uint32_t WorldTransformVersion() const {
        RefreshRotation();
        return worldVersion_;
    }
    // A watched object tells the world of every change to its world transform (its own move, an
    // ancestor's, a new parent; see World::TakeMovedWatched), so that whoever follows many objects
    // that mostly stand still reads only those that moved. Watchers are counted. A move is told
    // once until the object's world transform is next read: a watcher reads it when it starts
    // watching and whenever it is told.
    void WatchMoves() { ++moveWatchers_; }
    void UnwatchMoves() {
        if (moveWatchers_ > 0) --moveWatchers_;
    }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* AddComponent(const ClassInfoBase& type);
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    ComponentsOf<T> GetComponents() const { return ComponentsOf<T>(components_); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    Component* GetComponent(std::string_view className) const;

    // Every component of this object that has an operation of that name receives it, in
    // component order. Ignored without a receiver and on objects inactive in the hierarchy.
    void SendMessage(std::string_view operation, const Value& argument = {});
    void SendMessage(const MessageName& operation, const Value& argument = {});

private:
    friend class World;
    friend class TagIndex;
    GameObject(World& world, std::string name);

    void Deliver(const OperationRoute* route, const Value& argument);
    // A stale object's descendants are all stale too, so a change to a subtree that has not been
    // read since the last change stops at its top.
    void MarkWorldStale();
    // The rotation alone is a product of quaternions; most readers (a body written back or
    // interpolated, a driver's bearing) want no more than it and the parent's placement, and the
    // matrix costs about twenty times as much.
    void RefreshRotation() const;
    void RefreshWorld() const;

    World* world_;
    Handle handle_;
    std::string name_;
    std::string tag_{kUntagged};
    size_t tagSlot_ = 0;  // its place among its tag's holders in the world's TagIndex
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable bool worldStale_ = true;
    mutable bool rotationStale_ = true;  // stale only while the world matrix is too
    mutable bool inverseStale_ = true;  // stale whenever the world transform is
    uint32_t worldVersion_ = 0;
    uint32_t moveWatchers_ = 0;
    bool movePending_ = false;  // in the world's list of moved watched objects
    std::vector<std::unique_ptr<Component>> components_;
};

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

}  // namespace engine
