#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/slot_map.h"

namespace engine {

struct OperationInfo;

// Everything that falls due at a moment of scaled game time: timed calls by operation name,
// sequence wake-ups and delayed destroys. One min-heap keyed by (due time, order of scheduling),
// so scheduling and firing are O(log n) and ties fire in the order they were made.
class Timeline {
public:
    enum class Kind : uint8_t { Call, Wake, DestroyObject, DestroyComponent };

    struct Entry {
        Kind kind = Kind::Call;
        Handle target;                     // component, sequence or object, by kind
        const OperationInfo* operation = nullptr;
        double due = 0;
        double period = 0;                 // > 0 repeats
    };

    // Due times within this of now count as reached, so that waits authored as decimals
    // (0.1 s) meet frame sums (6 x 1/60 s) despite binary rounding.
    static constexpr double kTolerance = 1e-9;

    Timeline() {
        heap_.reserve(kRoom);
        incoming_.reserve(kRoom);
    }

    Handle Add(const Entry& entry);
    void Cancel(Handle id);
    const Entry* Find(Handle id) const;
    size_t PendingCount() const { return entries_.Size(); }

    // Fires every entry due at or before `now` that was scheduled before this call, in due order.
    // Entries scheduled by the fired calls themselves wait for the next pass.
    // A repeating entry fires once for each period that has passed, each time with its own due
    // time. `fire` returns false to drop a repeating entry (its owner is gone).
    template <class Fire>
    void FireDue(double now, Fire&& fire);

private:
    struct Scheduled {
        Entry entry;
        uint64_t order = 0;
    };
    struct Key {
        double due;
        uint64_t order;
        Handle id;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    // Cancelled entries stay in the heap until they come due; drop them when they pile up.
    void Compact();

    // Entries made while firing wait here, so nothing scheduled in a pass fires in that pass.
    bool firing_ = false;
    std::vector<Key> incoming_;

    SlotMap<Scheduled> entries_;
    // A heap, soonest first, in a list kept from frame to frame: calls are made, fired and
    // cancelled every frame, and a queue rebuilt on each compaction allocated again and again.
    static constexpr size_t kRoom = 4096;
    void Push(const Key& key) {
        heap_.push_back(key);
        std::push_heap(heap_.begin(), heap_.end(), std::greater<Key>{});
    }
    Key Pop() {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<Key>{});
        const Key key = heap_.back();
        heap_.pop_back();
        return key;
    }
    std::vector<Key> heap_;
    uint64_t nextOrder_ = 0;
};

template <class Fire>
void Timeline::FireDue(double now, Fire&& fire) {
    firing_ = true;
    while (!heap_.empty() && heap_.front().due <= now + kTolerance) {
        const Key key = Pop();
        Scheduled* scheduled = entries_.Get(key.id);
        if (scheduled == nullptr) continue;
        Entry entry = scheduled->entry;
        entry.due = key.due;
        if (entry.period > 0) {
            scheduled->entry.due = key.due + entry.period;
            // Straight back into the heap with its original order: a period missed in a long
            // frame fires again within this pass, before anything scheduled later.
            Push({scheduled->entry.due, key.order, key.id});
            if (!fire(key.id, entry)) Cancel(key.id);
        } else {
            entries_.Remove(key.id);
            fire(key.id, entry);
        }
    }
    firing_ = false;
    for (const Key& key : incoming_) Push(key);
    incoming_.clear();
}

}  // namespace engine
