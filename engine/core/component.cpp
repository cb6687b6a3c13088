/*
 * Connects a behaviour to its world: the shared services, the enabled flag, timed calls and
 * sequences. A timed call is looked up by name in the class description and queued as an entry of
 * the world's timeline, while the component keeps only the handle. Cancelling by name and asking
 * what is pending therefore look each handle up again, and one that finds no entry counts as
 * finished. The world is reached through the owner, so owner_ must be set before any of this is
 * used.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

World& Component::GetWorld() const { return owner_->GetWorld(); }
Trace& Component::Log() const { return GetWorld().Log(); }
const GameTime& Component::Time() const { return GetWorld().Time(); }
Random& Component::Rng() const { return GetWorld().Rng(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation and during destruction only the flag changes, and the world is not told.
    if (!created_ || destroying_) return;
    // Enabling under an inactive owner just records the flag.
    if (enabled && owner_->ActiveInHierarchy())
        GetWorld().EnableComponent(*this);
    else if (!enabled)
        GetWorld().DisableComponent(*this);
}


void Component::CallLater(std::string_view operation, float delay) {
    const OperationInfo* op = class_->FindOperation(operation);
    if (op == nullptr) {
        Log().Write("CallLater: " + class_->Name() + " has no operation " + std::string(operation));
        return;
    }
    World& world = GetWorld();
    // The due time is absolute: a negative delay counts as 0 and falls due at this frame's time.
    // The closing 0.0 is the period, a value CallRepeating refuses.
    Timeline::Entry entry{Timeline::Kind::Call, handle_, op,
                          world.Time().TimeSinceStart() + PreciseSeconds(std::max(delay, 0.0f)), 0.0};
    RememberTimedCall(world.GetTimeline().Add(entry));
}

void Component::CallRepeating(std::string_view operation, float firstDelay, float period) {
    const OperationInfo* op = class_->FindOperation(operation);
    // Written as a negation so that a NaN period is refused along with zero and negative ones.
    if (op == nullptr || !(period > 0.0f)) {
        Log().Write("CallRepeating: " + class_->Name() +
                    (op == nullptr ? " has no operation " : " needs a period above 0 for ") +
                    std::string(operation));
        return;
    }
    World& world = GetWorld();
    Timeline::Entry entry{Timeline::Kind::Call, handle_, op,
                          world.Time().TimeSinceStart() + PreciseSeconds(std::max(firstDelay, 0.0f)),
                          PreciseSeconds(period)};
    RememberTimedCall(world.GetTimeline().Add(entry));
}

void Component::RememberTimedCall(Handle id) {
    // Fired calls are forgotten in batches, which keeps firing free of list searches.
    if (timedCalls_.size() >= timedCallsPruneAt_) {
        const Timeline& timeline = GetWorld().GetTimeline();
        std::erase_if(timedCalls_, [&](Handle h) { return timeline.Find(h) == nullptr; });
        // Doubling spaces the sweeps out as the list grows: 12 survivors put the next one at 24
        // handles, 5 leave it at 16.
        timedCallsPruneAt_ = std::max<size_t>(16, 2 * timedCalls_.size());
    }
    timedCalls_.push_back(id);
}

void Component::CancelCalls(std::string_view operation) {
    Timeline& timeline = GetWorld().GetTimeline();
    std::erase_if(timedCalls_, [&](Handle id) {
        const Timeline::Entry* entry = timeline.Find(id);
        // Handles of finished calls are dropped in passing, whatever operation they were for.
        if (entry == nullptr) return true;
        if (entry->operation->name != operation) return false;
        timeline.Cancel(id);
        return true;
    });
}

void Component::CancelAllCalls() {
    Timeline& timeline = GetWorld().GetTimeline();
    for (Handle id : timedCalls_) timeline.Cancel(id);
    timedCalls_.clear();
}

bool Component::IsCallPending(std::string_view operation) const {
    const Timeline& timeline = GetWorld().GetTimeline();
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](Handle id) {
        const Timeline::Entry* entry = timeline.Find(id);
        return entry != nullptr && entry->operation->name == operation;
    });
}

bool Component::IsAnyCallPending() const {
    const Timeline& timeline = GetWorld().GetTimeline();
    return std::any_of(timedCalls_.begin(), timedCalls_.end(),
                       [&](Handle id) { return timeline.Find(id) != nullptr; });
}

void Component::StartSequence(Sequence sequence) {
    // Looks at the owner's activity and not at enabled_, so a disabled component is not turned
    // away here.
    if (!owner_->ActiveInHierarchy() || destroying_) {
        Log().Write("StartSequence: " + owner_->Name() + " is inactive; the sequence does not run");
        return;
    }
    GetWorld().Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequences() {
    // Stopping may finish sequences, which edits the list: work on a copy.
    const std::vector<Handle> running = sequences_;
    for (Handle id : running) GetWorld().Sequences().Stop(id);
}

void StartReturnedSequence(Component& owner, Sequence sequence) { owner.StartSequence(std::move(sequence)); }

}  // namespace engine
