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
// FindWithTag, the renderer's and the mixer's passes), and a walk should cost no heap
// allocation.
template <class T, size_t N>
class InlineStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const T& value) {
        if (size_ < N) inline_[size_] = value;
        else spill_.push_back(value);
        ++size_;
    }
    T& top() { return size_ <= N ? inline_[size_ - 1] : spill_.back(); }
    void pop() {
        --size_;
        if (size_ >= N) spill_.pop_back();
    }

private:
    std::array<T, N> inline_;
    std::vector<T> spill_;
    size_t size_ = 0;
};

}  // namespace detail

// Depth first over the trees under `tops` (the roots there when the walk starts, taken one at a
// time, so the walk holds only the path it is on: scenes have hundreds of roots and groups of
// hundreds of children, walked every frame). Children are taken in order, each read when the walk
// reaches it, among those its parent had when the walk entered it. `enter` sees each object
// before its children and says whether to go into them, pass them by, or end the walk; `leave`,
// when given, sees each entered object after its children. Returns the object at which the walk
// was stopped, or null. `Tops` is indexed afresh at every root, so a list that grows meanwhile
// stays safe to walk.
template <class Tops, class Enter, class Leave = NoLeave>
GameObject* WalkTrees(const Tops& tops, Enter&& enter, Leave&& leave = {}) {
    constexpr bool kLeaves = !std::is_same_v<std::decay_t<Leave>, NoLeave>;
    struct Step {
        GameObject* object;
        size_t next;   // the child to visit next
        size_t count;  // the children it had when entered
    };
    detail::InlineStack<Step, 256> path;
    // Sees one object; true when the walk goes into its children.
    GameObject* stoppedAt = nullptr;
    auto visit = [&](GameObject& object) {
        const WalkOn next = enter(object);
        if (next == WalkOn::Stop) {
            stoppedAt = &object;
            return false;
        }
        if (next == WalkOn::PastChildren) {
            if constexpr (kLeaves) leave(object);
            return false;
        }
        path.push({&object, 0, object.Children().size()});
        return true;
    };
    const size_t roots = tops.size();
    for (size_t r = 0; r < roots && r < tops.size(); ++r) {
        visit(*tops[r]);
        if (stoppedAt != nullptr) return stoppedAt;
        while (!path.empty()) {
            Step& step = path.top();
            const std::vector<GameObject*>& children = step.object->Children();
            if (step.next >= step.count || step.next >= children.size()) {
                GameObject* done = step.object;
                path.pop();
                if constexpr (kLeaves) leave(*done);
                continue;
            }
            visit(*children[step.next++]);
            if (stoppedAt != nullptr) return stoppedAt;
        }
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
