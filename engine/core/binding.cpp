/*
 * Carries bindings out through World::Call. Each target is resolved only when its turn comes, so
 * one lost to an earlier binding is logged and skipped.
 */
#include "engine/core/binding.h"

#include "engine/core/world.h"

namespace engine {

void Fire(World& world, const Binding& binding) {
    GameObject* target = binding.target.Get();
    if (target == nullptr) {
        world.Log().Write("binding to " + binding.operation + ": its target is gone");
        return;
    }
    world.Call(*target, binding.operation, binding.arg, binding.component);
}

void FireAll(World& world, std::vector<Binding> bindings) {
    for (const Binding& binding : bindings) Fire(world, binding);
}

}  // namespace engine
