#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;

// An index plus a generation: it answers "gone" once its slot has been reused or freed, so
// timed calls, sequences, bindings and references never touch a destroyed object.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

// Slots of live things of one kind. Generations start at 1 and grow on every free.
template <class T>
class SlotTable {
public:
    Handle Insert(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, 1});
        }
        slots_[index].item = item;
        return {index, slots_[index].generation};
    }

    T* Get(Handle h) const {
        if (h.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[h.index];
        return slot.generation == h.generation ? slot.item : nullptr;
    }

    void Remove(Handle h) {
        if (Get(h) == nullptr) return;
        Slot& slot = slots_[h.index];
        slot.item = nullptr;
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        free_.push_back(h.index);
    }

private:
    struct Slot {
        T* item;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// What references consult to learn whether their target still exists.
struct Liveness {
    SlotTable<GameObject> objects;
    SlotTable<Component> components;
};

}  // namespace engine
