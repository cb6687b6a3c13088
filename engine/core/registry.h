#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/class_info.h"

namespace engine {

// Transparent hashing, so lookups by string_view allocate nothing.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        uint64_t h = 1469598103934665603ull;  // FNV-1a: short names, no allocation
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

// For one operation name, the operation of each class that has it, indexed by class id, so a
// message finds its receivers with one hash lookup in all.
struct OperationRoute {
    std::vector<const OperationInfo*> byClass;
    const OperationInfo* For(uint32_t classId) const {
        return classId < byClass.size() ? byClass[classId] : nullptr;
    }
};

// Every component class the game and the engine know, listed explicitly by the registration
// lists (engine components, game components, test components); no self-registration.
class Registry {
public:
    // Registers T under `name`, described by its static `Describe(ClassInfo<T>&)`.
    template <class T>
    void Register(std::string name) {
        auto info = std::make_unique<ClassInfo<T>>(std::move(name));
        T::Describe(*info);
        Add(std::move(info));
    }

    const ClassInfoBase* Find(std::string_view name) const;
    const ClassInfoBase* Find(std::type_index type) const;
    template <class T>
    const ClassInfoBase* Of() const {
        return Find(typeid(T));
    }
    const OperationRoute* Route(std::string_view operation) const;
    // Differs between any two registries and changes with every registration, so a route kept
    // elsewhere knows when it is stale: a new registry may be built where a destroyed one was.
    uint64_t Revision() const { return revision_; }

private:
    void Add(std::unique_ptr<ClassInfoBase> info);
    static uint64_t NextRevision();

    uint64_t revision_ = NextRevision();

    std::vector<std::unique_ptr<ClassInfoBase>> classes_;
    std::unordered_map<std::string, const ClassInfoBase*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const ClassInfoBase*> byType_;
    // Open addressing over a power-of-two table: a message's one lookup is a hash, a mask and
    // a compare, with no division and no allocation.
    struct RouteSlot {
        size_t hash = 0;
        std::string name;
        OperationRoute route;
    };
    OperationRoute& RouteFor(const std::string& operation);
    std::vector<RouteSlot> routes_;
    size_t routeCount_ = 0;
};

// A message name resolved once: `static const MessageName kDone("JeepGameCompleted");` then
// `object.SendMessage(kDone)` skips the lookup by text on every send.
class MessageName {
public:
    explicit MessageName(std::string name) : name_(std::move(name)) {}
    const std::string& Text() const { return name_; }
    const OperationRoute* RouteIn(const Registry& registry) const {
        if (revision_ != registry.Revision()) {
            revision_ = registry.Revision();
            route_ = registry.Route(name_);
        }
        return route_;
    }

private:
    std::string name_;
    mutable uint64_t revision_ = 0;
    mutable const OperationRoute* route_ = nullptr;
};

}  // namespace engine
