#pragma once

#include <array>
#include <cstddef>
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

namespace detail {

// A stack whose first N entries live in place: walks run several times a frame (Find,
// FindWithTag), and a shallow walk should cost no heap allocation.
template <class T, size_t N>
class InlineStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const T& value) {
        if (size_ < N) inline_[size_] = value;
        else spill_.push_back(value);
        ++size_;
    }
    T pop() {
        --size_;
        if (size_ < N) return inline_[size_];
        const T value = spill_.back();
        spill_.pop_back();
        return value;
    }

private:
    std::array<T, N> inline_;
    std::vector<T> spill_;
    size_t size_ = 0;
};

}  // namespace detail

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
    detail::InlineStack<Step, 256> pending;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) pending.push({*it, false});
    while (!pending.empty()) {
        const Step step = pending.pop();
        if constexpr (kLeaves) {
            if (step.leaving) {
                leave(*step.object);
                continue;
            }
        }
        const WalkOn next = enter(*step.object);
        if (next == WalkOn::Stop) return step.object;
        if constexpr (kLeaves) pending.push({step.object, true});
        if (next == WalkOn::PastChildren) continue;
        const std::vector<GameObject*>& children = step.object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push({*it, false});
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
