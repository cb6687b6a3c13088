/*
 * Stores class descriptions and answers lookups by class name, by C++ type and by operation name.
 * Add gives a class the next index as its id and files its operations in an open-addressing table,
 * where RouteFor finds or creates a slot and Route only looks. Each registration takes a fresh
 * revision, which tells holders of a route pointer to resolve it again, since a growing table
 * moves the routes.
 */
#include "engine/core/registry.h"

#include <atomic>
#include <cassert>

namespace engine {

const FieldInfo* ClassInfoBase::FindField(std::string_view name) const {
    for (const auto& field : fields_)
        if (field.name == name) return &field;
    return nullptr;
}

const OperationInfo* ClassInfoBase::FindOperation(std::string_view name) const {
    for (const auto& operation : operations_)
        if (operation.name == name) return &operation;
    return nullptr;
}

uint64_t Registry::NextRevision() {
    // Starts at 1, so the initial 0 in a MessageName matches no registry.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

void Registry::Add(std::unique_ptr<ClassInfoBase> info) {
    revision_ = NextRevision();
    assert(!byName_.contains(info->Name()) && "a component class is registered twice");
    info->id_ = static_cast<uint32_t>(classes_.size());
    for (const auto& operation : info->operations_) {
        auto& route = RouteFor(operation.name);
        // Classes without the operation stay null: if the first to have it has id 5, the list
        // grows to 6 entries.
        if (route.byClass.size() <= info->id_) route.byClass.resize(info->id_ + 1, nullptr);
        // The first operation of a name in the table wins, as it does for lookups.
        if (route.byClass[info->id_] == nullptr) route.byClass[info->id_] = &operation;
    }
    byName_.emplace(info->Name(), info.get());
    byType_.emplace(info->Type(), info.get());
    // Moved last, since info is null afterwards; the description itself stays put on the heap, so
    // the pointers stored above remain valid.
    classes_.push_back(std::move(info));
}

const ClassInfoBase* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfoBase* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

OperationRoute& Registry::RouteFor(const std::string& operation) {
    // At most half the slots are filled, so a probe meets an empty one and ends: 64 slots take 32
    // names, and the 33rd doubles the table to 128.
    if (routes_.empty() || 2 * (routeCount_ + 1) > routes_.size()) {
        std::vector<RouteSlot> old;
        old.swap(routes_);
        routes_.resize(old.empty() ? 64 : old.size() * 2);
        for (auto& slot : old) {
            if (slot.name.empty()) continue;
            size_t i = slot.hash & (routes_.size() - 1);
            while (!routes_[i].name.empty()) i = (i + 1) & (routes_.size() - 1);
            routes_[i] = std::move(slot);
        }
    }
    const size_t hash = NameHash{}(operation);
    size_t i = hash & (routes_.size() - 1);
    while (!routes_[i].name.empty()) {
        if (routes_[i].hash == hash && routes_[i].name == operation) return routes_[i].route;
        i = (i + 1) & (routes_.size() - 1);
    }
    routes_[i].hash = hash;
    routes_[i].name = operation;
    ++routeCount_;
    return routes_[i].route;
}

const OperationRoute* Registry::Route(std::string_view operation) const {
    if (routes_.empty() || operation.empty()) return nullptr;
    const size_t hash = NameHash{}(operation);
    const size_t mask = routes_.size() - 1;
    for (size_t i = hash & mask; !routes_[i].name.empty(); i = (i + 1) & mask)
        if (routes_[i].hash == hash && routes_[i].name == operation) return &routes_[i].route;
    return nullptr;
}

}  // namespace engine
