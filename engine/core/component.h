#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace engine {

class ClassInfoBase;
class GameObject;
class World;
class Trace;
class GameTime;
class Random;

// A physical contact as components receive it.
struct Collision {
    GameObject* other = nullptr;  // the object that owns the other body
    glm::vec3 relativeVelocity{0.0f};
};

// Base of every behaviour. The platform's calls are the On* hooks; their order is in
// docs/engine.md. A class describes its fields and operations in `static void Describe(ClassInfo<T>&)`.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnCollision(const Collision& /*collision*/) {}
    virtual void OnTap() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject& Owner() const { return *owner_; }
    World& GetWorld() const;
    const ClassInfoBase& Class() const { return *class_; }
    Handle GetHandle() const { return handle_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsBeingDestroyed() const { return destroying_; }

    // Shorthands for the services every behaviour uses.
    Trace& Log() const;
    const GameTime& Time() const;
    Random& Rng() const;

    // Timed calls of this component's own operations, in scaled game time.
    void CallLater(std::string_view operation, float delay);
    void CallRepeating(std::string_view operation, float firstDelay, float period);
    void CancelCalls(std::string_view operation);
    void CancelAllCalls();
    bool IsCallPending(std::string_view operation) const;
    bool IsAnyCallPending() const;

    // Timed sequences run side by side; they end with the object's deactivation or destruction.
    void StartSequence(Sequence sequence);
    void StopSequences();
    size_t RunningSequences() const { return sequences_.size(); }

private:
    friend class World;
    friend class GameObject;
    friend class SequenceRunner;

    void RememberTimedCall(Handle id);

    GameObject* owner_ = nullptr;
    const ClassInfoBase* class_ = nullptr;
    uint32_t classId_ = 0;  // kept beside the pointer: message delivery reads it per component
    Handle handle_;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;       // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool queuedForStart_ = false;
    bool destroying_ = false;
    std::vector<Handle> timedCalls_;   // entries of the world's timeline, some perhaps fired
    size_t timedCallsPruneAt_ = 16;
    std::vector<Handle> sequences_;    // running sequences of the world's sequence runner
};

}  // namespace engine
