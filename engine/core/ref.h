#pragma once

#include <type_traits>

#include "engine/core/liveness.h"

namespace engine {

// A reference to a scene object that answers null once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const Liveness* liveness, Handle handle) : liveness_(liveness), handle_(handle) {}

    GameObject* Get() const { return liveness_ ? liveness_->Object(handle_) : nullptr; }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Handle GetHandle() const { return handle_; }
    const Liveness* GetLiveness() const { return liveness_; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

private:
    const Liveness* liveness_ = nullptr;
    Handle handle_;
};

// What every component reference shares, so loaders and copiers can retarget one without
// knowing its class.
class ComponentRefBase {
public:
    Component* GetComponent() const { return liveness_ ? liveness_->ComponentAt(handle_) : nullptr; }
    Handle GetHandle() const { return handle_; }
    const Liveness* GetLiveness() const { return liveness_; }
    void Reset(const Liveness* liveness, Handle handle) {
        liveness_ = liveness;
        handle_ = handle;
    }

protected:
    ComponentRefBase() = default;
    ComponentRefBase(const Liveness* liveness, Handle handle) : liveness_(liveness), handle_(handle) {}

    const Liveness* liveness_ = nullptr;
    Handle handle_;
};

// A reference to a component of type T (or derived from it); null once the component is gone.
template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    Ref(const Liveness* liveness, Handle handle) : ComponentRefBase(liveness, handle) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Component, T>, "Ref<T> needs a component type");
        return static_cast<T*>(GetComponent());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace engine
