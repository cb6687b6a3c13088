#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// What a walk does after seeing an object.
enum class WalkOn { IntoChildren, PastChildren, Stop };

struct NoLeave {
    void operator()(GameObject&) const {}
};

// Depth first over the trees under `tops`, in order, children in order, on an explicit stack:
// scenes are deep and walked every frame. `enter` sees each object before its children and says
// whether to go into them, pass them by, or end the walk; `leave`, when given, sees each entered
// object after its children. Children are read when their parent has been entered, so `enter`
// may change them. Returns the object at which the walk was stopped, or null.
template <class Enter, class Leave = NoLeave>
GameObject* WalkTrees(std::span<GameObject* const> tops, Enter&& enter, Leave&& leave = {}) {
    constexpr bool kLeaves = !std::is_same_v<std::decay_t<Leave>, NoLeave>;
    struct Step {
        GameObject* object;
        bool leaving;
    };
    std::vector<Step> pending;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) pending.push_back({*it, false});
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if constexpr (kLeaves) {
            if (step.leaving) {
                leave(*step.object);
                continue;
            }
        }
        const WalkOn next = enter(*step.object);
        if (next == WalkOn::Stop) return step.object;
        if constexpr (kLeaves) pending.push_back({step.object, true});
        if (next == WalkOn::PastChildren) continue;
        const std::vector<GameObject*>& children = step.object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back({*it, false});
    }
    return nullptr;
}

template <class Enter, class Leave = NoLeave>
GameObject* WalkTree(GameObject& root, Enter&& enter, Leave&& leave = {}) {
    GameObject* const top = &root;
    return WalkTrees(std::span<GameObject* const>(&top, 1), std::forward<Enter>(enter),
                     std::forward<Leave>(leave));
}

}  // namespace engine
