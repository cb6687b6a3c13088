#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The components of one object that are a T, in component order, walked in place: the scene
// pass and the mixer ask for them on every object every frame, and a copied list would cost an
// allocation each time. Adding components to the object while walking it is not allowed.
template <class T>
class ComponentsOf {
    using List = std::vector<std::unique_ptr<Component>>;

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        Iterator(List::const_iterator at, List::const_iterator end) : at_(at), end_(end) { Settle(); }
        T* operator*() const { return current_; }
        Iterator& operator++() {
            ++at_;
            Settle();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void Settle() {
            for (current_ = nullptr; at_ != end_; ++at_)
                if ((current_ = dynamic_cast<T*>(at_->get())) != nullptr) return;
        }

        List::const_iterator at_{}, end_{};
        T* current_ = nullptr;
    };

    explicit ComponentsOf(const List& components) : components_(&components) {}
    Iterator begin() const { return {components_->begin(), components_->end()}; }
    Iterator end() const { return {components_->end(), components_->end()}; }
    bool empty() const { return begin() == end(); }
    size_t size() const { return static_cast<size_t>(std::distance(begin(), end())); }

private:
    const List* components_;
};

}  // namespace engine
