#include "engine/core/timeline.h"

namespace engine {

Handle Timeline::Add(const Entry& entry) {
    const uint64_t order = nextOrder_++;
    const Handle id = entries_.Insert({entry, order});
    const Key key{entry.due, order, id};
    if (firing_) {
        incoming_.push_back(key);
    } else {
        heap_.push(key);
        if (heap_.size() > 2 * entries_.Size() + 1024) Compact();
    }
    return id;
}

void Timeline::Compact() {
    std::vector<Key> keys;
    keys.reserve(entries_.Size());
    entries_.ForEach([&](Handle id, const Scheduled& scheduled) {
        keys.push_back({scheduled.entry.due, scheduled.order, id});
    });
    heap_ = decltype(heap_)(std::greater<Key>{}, std::move(keys));
}

void Timeline::Cancel(Handle id) {
    entries_.Remove(id);
}

const Timeline::Entry* Timeline::Find(Handle id) const {
    const Scheduled* scheduled = entries_.Get(id);
    return scheduled != nullptr ? &scheduled->entry : nullptr;
}

}  // namespace engine
