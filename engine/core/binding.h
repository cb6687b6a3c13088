#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_desc.h"
#include "engine/core/value.h"

namespace engine {

class World;

// One entry of a button's (or any event's) list: an operation called by name on a target
// object, with an optional argument, on the first component that has it (or on the first
// component of `component`'s class). Scenes author these; loading checks each one.
struct Binding {
    static constexpr const char* kRecordName = "Binding";
    static void Describe(RecordInfo<Binding>& r) {
        r.Field("target", &Binding::target)
            .Field("operation", &Binding::operation)
            .Field("arg", &Binding::arg)
            .Field("component", &Binding::component);
    }

    ObjectRef target;
    std::string operation;
    Value arg;
    std::string component;
};

// Calls the binding's operation; a target that is gone is traced and skipped.
void Fire(World& world, const Binding& binding);
// Fires each of a list in order. The list is taken by copy: a binding may change, hide or free
// the component that owns the list.
void FireAll(World& world, std::vector<Binding> bindings);

}  // namespace engine
