#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

// Values of one kind addressed by handles. A handle answers "gone" once its value is removed,
// even after the slot holds another value: generations start at 1 and grow on every removal.
// Inserting may move the values, so keep handles, not pointers, across an insert. Values are
// default-constructible: a free slot holds a default value, which keeps slots as small as the
// value allows (timed calls are scheduled by the hundred thousand).
template <class T>
class SlotMap {
public:
    Handle Insert(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
            // Room for every slot to be free at once: a removal, which the timeline makes every
            // frame, then never allocates.
            if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.live = true;
        ++size_;
        return {index, slot.generation};
    }

    T* Get(Handle h) {
        if (h.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[h.index];
        return slot.live && slot.generation == h.generation ? &slot.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<SlotMap*>(this)->Get(h); }

    // False when the handle was already gone.
    bool Remove(Handle h) {
        if (Get(h) == nullptr) return false;
        Slot& slot = slots_[h.index];
        slot.value = T{};
        slot.live = false;
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(h.index);
        --size_;
        return true;
    }

    size_t Size() const { return size_; }

    // Every live value with its handle, in slot order.
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) visit(Handle{i, slots_[i].generation}, slots_[i].value);
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t size_ = 0;
};

}  // namespace engine
