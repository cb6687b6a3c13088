#include "engine/core/timeline.h"

namespace engine {

Handle Timeline::Add(const Entry& entry) {
    const uint64_t order = nextOrder_++;
    const Handle id = entries_.Insert({entry, order});
    const Key key{entry.due, order, id};
    if (firing_) {
        incoming_.push_back(key);
    } else {
        Push(key);
        if (heap_.size() > 2 * entries_.Size() + 1024) Compact();
    }
    return id;
}

void Timeline::Compact() {
    // Each live entry has exactly one key, and keys order totally: dropping the keys of gone
    // entries in place leaves the same firing order as rebuilding from the entries.
    std::erase_if(heap_, [&](const Key& key) { return entries_.Get(key.id) == nullptr; });
    std::make_heap(heap_.begin(), heap_.end(), std::greater<Key>{});
}

void Timeline::Cancel(Handle id) {
    entries_.Remove(id);
}

const Timeline::Entry* Timeline::Find(Handle id) const {
    const Scheduled* scheduled = entries_.Get(id);
    return scheduled != nullptr ? &scheduled->entry : nullptr;
}

}  // namespace engine
