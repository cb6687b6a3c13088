#include "engine/core/timeline.h"

namespace engine {

Handle Timeline::Add(const Entry& entry) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.entry = entry;
    slot.live = true;
    slot.order = nextOrder_++;
    ++live_;
    const Key key{entry.due, slot.order, index, slot.generation};
    if (firing_) {
        incoming_.push_back(key);
    } else {
        heap_.push(key);
        if (heap_.size() > 2 * live_ + 1024) Compact();
    }
    return {index, slot.generation};
}

void Timeline::Compact() {
    std::vector<Key> keys;
    keys.reserve(live_);
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.live) keys.push_back({slot.entry.due, slot.order, i, slot.generation});
    }
    heap_ = decltype(heap_)(std::greater<Key>{}, std::move(keys));
}

void Timeline::Cancel(Handle id) {
    if (Find(id) != nullptr) Free(id.index);
}

const Timeline::Entry* Timeline::Find(Handle id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.live && slot.generation == id.generation ? &slot.entry : nullptr;
}

void Timeline::Free(uint32_t index) {
    Slot& slot = slots_[index];
    slot.live = false;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --live_;
}

}  // namespace engine
