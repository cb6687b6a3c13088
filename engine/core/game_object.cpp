/*
 * Keeps a scene object's place in the hierarchy, its transform and the delivery of messages to its
 * components. The local position, rotation and scale are what is stored; the world rotation,
 * matrix and inverse are caches that a change marks stale down the subtree and a read rebuilds
 * through the parents. Setters in world space convert to the parent's space and store the local
 * result. Activation, attaching and adding components are handed to the world, which also holds
 * the tag index and the list of moved objects.
 */
#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

ObjectRef GameObject::Ref() const { return ObjectRef(&world_->GetLiveness(), handle_); }

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    world_->HierarchyChanged();
}

void GameObject::SetTag(std::string tag) {
    // A hook may retag an object of a tree already taken down, whose memory lasts to the end of
    // the teardown: the index must not keep it.
    const bool live = world_->Get(handle_) == this;
    // Must come before the tag changes, because tagSlot_ is a place among the holders of the old
    // tag.
    if (live) world_->tags_.Remove(*this);
    tag_ = std::move(tag);
    if (live) world_->tags_.Add(*this);
    world_->HierarchyChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the object is inactive whatever its own flag says, so there is
    // nothing to switch.
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    if (!parentActive) return;
    if (active)
        world_->Activate(*this);
    else
        world_->Deactivate(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p != nullptr; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Placement and activity are read before Detach, while the old parent still determines them.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const bool wasActive = activeInHierarchy_;
    world_->Detach(*this);
    world_->Attach(*this, parent);
    // Only position and rotation are restored. localScale_ stays as it is, so the size in the
    // world follows the new parent's scale.
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    const bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (nowActive && !wasActive) world_->Activate(*this);
    if (!nowActive && wasActive) world_->Deactivate(*this);
}

// A bare name matches direct children only; deeper ones need a path. With siblings of the same
// name each is tried in turn: for "a/b", a first "a" without a "b" gives way to the next "a".
GameObject* GameObject::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child;
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Inverse of Y * X * Z: pitch from the forward vector's height, yaw and roll around it.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX), y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis and cannot
        // be told apart, so yaw takes the whole turn. Pitch 90, yaw 30, roll 10 comes back as 90,
        // 20, 0, which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    return degrees;
}

glm::vec3 GameObject::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }

void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = QuatFromEuler(degrees);
    MarkWorldStale();
}

void GameObject::MarkWorldStale() {
    // A fresh matrix implies a fresh rotation, so a stale rotation means nothing here is fresh.
    if (rotationStale_) return;
    worldStale_ = true;
    rotationStale_ = true;
    inverseStale_ = true;
    // Several moves without a read in between count once. WorldTransformVersion refreshes the
    // rotation before answering so that the next move gets past the early return and raises the
    // number.
    ++worldVersion_;
    if (moveWatchers_ > 0 && !movePending_) {
        movePending_ = true;
        world_->movedWatched_.push_back(handle_);
    }
    for (GameObject* child : children_) child->MarkWorldStale();
}

void GameObject::RefreshRotation() const {
    if (!rotationStale_) return;
    if (parent_) {
        // The parent must end up fresh as well: were it left stale, its next move would return
        // early in MarkWorldStale and never reach this object.
        parent_->RefreshRotation();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        worldRotation_ = localRotation_;
    }
    rotationStale_ = false;
}

void GameObject::RefreshWorld() const {
    if (!worldStale_) return;
    // Also needed to clear rotationStale_. A fresh matrix beside a stale rotation would make
    // MarkWorldStale skip this object and leave the matrix out of date.
    RefreshRotation();
    // The same products, in the same order, as composing the chain from the root on every read,
    // so a cached placement is bit for bit the one worked out afresh.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        parent_->RefreshWorld();
        localToWorld_ = parent_->localToWorld_ * local;
    } else {
        localToWorld_ = local;
    }
    worldStale_ = false;
}

const glm::mat4& GameObject::LocalToWorld() const {
    RefreshWorld();
    return localToWorld_;
}

const glm::mat4& GameObject::WorldToLocal() const {
    RefreshWorld();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

// Uses the parent's matrix alone and leaves this object's own caches stale. A watcher that reads
// nothing but the position is thus not told of the next move; reading the rotation or the matrix
// rearms it.
glm::vec3 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkWorldStale();
}

glm::quat GameObject::Rotation() const {
    RefreshRotation();
    return worldRotation_;
}

void GameObject::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
    MarkWorldStale();
}

glm::vec3 GameObject::EulerAngles() const { return EulerFromQuat(Rotation()); }

void GameObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

void GameObject::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = QuatFromEuler(eulerDegrees);
    // A delta on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

void GameObject::Translate(const glm::vec3& offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void GameObject::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 toTarget = target - Position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(toTarget, toTarget) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(toTarget);
    glm::vec3 right = glm::cross(up, forward);
    // With up parallel to the view the cross product vanishes. Looking straight up with the
    // default up, the Z axis stands in and the object's top ends up facing +Z.
    if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, 1), forward);
    right = glm::normalize(right);
    const glm::vec3 newUp = glm::cross(forward, right);
    SetRotation(glm::quat_cast(glm::mat3(right, newUp, forward)));
}

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

Component* GameObject::AddComponent(const ClassInfoBase& type) {
    return &world_->AddComponentTo(*this, type.Create(), type);
}

// Compares the exact class name, so a base class's name does not find a derived component, unlike
// the template version.
Component* GameObject::GetComponent(std::string_view className) const {
    for (const auto& c : components_)
        if (c->Class().Name() == className) return c.get();
    return nullptr;
}

void GameObject::SendMessage(std::string_view operation, const Value& argument) {
    if (activeInHierarchy_) Deliver(world_->GetRegistry().Route(operation), argument);
}

void GameObject::SendMessage(const MessageName& operation, const Value& argument) {
    if (activeInHierarchy_) Deliver(operation.RouteIn(world_->GetRegistry()), argument);
}

void GameObject::Deliver(const OperationRoute* route, const Value& argument) {
    if (route == nullptr) return;
    // Receivers may add components (objects and components are only freed at the end of the
    // frame), so walk by index over what is there now.
    const size_t count = components_.size();
    // Components added by a receiver lie beyond count and miss this message. Activity was checked
    // before the walk and is not checked again between receivers in this loop.
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (const OperationInfo* op = route->For(c.classId_)) world_->Invoke(c, *op, argument);
    }
}

}  // namespace engine
