/*
 * Drives coroutines through their waits: Start takes over the frame and runs it to its first wait,
 * the awaiters record in the runner what it waits for, and Resume continues it. A time wait
 * becomes a timeline entry, while frame and condition waits sit in lists that ResumeFrameWaiters
 * goes through. Sequences are named by handle, so an id left in a list after its sequence has
 * ended finds nothing. Finish takes down a single sequence, whether it ran out, threw or was
 * stopped.
 */
#include "engine/core/sequence_runner.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void WaitSeconds::await_suspend(Sequence::CoroutineHandle h) const {
    h.promise().runner->WaitSeconds(h.promise().id, seconds);
}

void WaitFrame::await_suspend(Sequence::CoroutineHandle h) const {
    h.promise().runner->WaitFrame(h.promise().id);
}

void WaitCondition::await_suspend(Sequence::CoroutineHandle h) {
    h.promise().runner->WaitCondition(h.promise().id, std::move(condition));
}

SequenceRunner::~SequenceRunner() {
    states_.ForEach([](Handle, const std::unique_ptr<State>& state) { state->coroutine.destroy(); });
}

SequenceRunner::State* SequenceRunner::Find(Handle id) const {
    const std::unique_ptr<State>* state = states_.Get(id);
    return state != nullptr ? state->get() : nullptr;
}

void SequenceRunner::Start(Component& owner, Sequence sequence) {
    Sequence::CoroutineHandle coroutine = sequence.Release();
    if (!coroutine) return;
    auto state = std::make_unique<State>();
    state->coroutine = coroutine;
    state->owner = owner.GetHandle();
    const Handle id = states_.Insert(std::move(state));
    // The body has not run yet, and its first wait reads both fields from the promise, so they
    // must be set before Resume.
    coroutine.promise().runner = this;
    coroutine.promise().id = id;
    owner.sequences_.push_back(id);
    Resume(id);
}

void SequenceRunner::Resume(Handle id) {
    State* state = Find(id);
    if (state == nullptr || state->stopRequested) return;
    state->wake = {};
    ++state->running;
    state->coroutine.resume();
    --state->running;
    // The state is still valid here even if the sequence was stopped during the run, as Stop only
    // marks a running one. The waits register nothing for a marked sequence, so it has to be ended
    // here.
    if (state->coroutine.done() || (state->stopRequested && state->running == 0)) Finish(id);
}

void SequenceRunner::Stop(Handle id) {
    State* state = Find(id);
    if (state == nullptr) return;
    if (state->running > 0) {
        // Its frame is on the call stack; it is freed when it next suspends.
        state->stopRequested = true;
        world_.GetTimeline().Cancel(state->wake);
        return;
    }
    Finish(id);
}

void SequenceRunner::Finish(Handle id) {
    State* state = Find(id);
    if (state == nullptr) return;
    World& world = world_;
    world.GetTimeline().Cancel(state->wake);
    Component* owner = world.GetLiveness().ComponentAt(state->owner);
    if (auto error = state->coroutine.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            world.Log().Write("a sequence on " + (owner ? owner->Owner().Name() : std::string("?")) +
                              " failed: " + e.what());
        } catch (...) {
            world.Log().Write("a sequence failed with an unknown error");
        }
    }
    if (owner) std::erase(owner->sequences_, id);
    // Copied out because Remove frees the state. The frame goes last, so the id is already gone
    // when the destructors of its locals run.
    Sequence::CoroutineHandle coroutine = state->coroutine;
    states_.Remove(id);
    coroutine.destroy();
}

void SequenceRunner::WaitSeconds(Handle id, float seconds) {
    State* state = Find(id);
    if (state == nullptr || state->stopRequested) return;
    // Begun at 10.0 s, a wait of 0.5 falls due at 10.5; a negative one counts as 0.
    Timeline::Entry entry{Timeline::Kind::Wake, id, nullptr,
                          world_.Time().TimeSinceStart() + PreciseSeconds(std::max(seconds, 0.0f)), 0.0};
    state->wake = world_.GetTimeline().Add(entry);
}

void SequenceRunner::WaitFrame(Handle id) {
    State* state = Find(id);
    if (state == nullptr || state->stopRequested) return;
    frameWaiters_.push_back({id, world_.Time().FrameCount()});
}

void SequenceRunner::WaitCondition(Handle id, std::function<bool()> condition) {
    State* state = Find(id);
    if (state == nullptr || state->stopRequested) return;
    state->condition = std::move(condition);
    conditionWaiters_.push_back({id, world_.Time().FrameCount()});
}

void SequenceRunner::ResumeFrameWaiters() {
    const uint64_t now = world_.Time().FrameCount();
    std::vector<Waiter> frame;
    // Swapped out first, because a resumed sequence may wait again and append to the member list
    // during the loop.
    frame.swap(frameWaiters_);
    for (const Waiter& w : frame) {
        if (w.since < now)
            Resume(w.id);
        else
            frameWaiters_.push_back(w);
    }

    std::vector<Waiter> waiting;
    waiting.swap(conditionWaiters_);
    for (const Waiter& w : waiting) {
        State* state = Find(w.id);
        if (state == nullptr || !state->condition) continue;
        if (w.since < now && state->condition()) {
            // Cleared before resuming, as the sequence may set its next condition in that very
            // run.
            state->condition = nullptr;
            Resume(w.id);
        } else {
            conditionWaiters_.push_back(w);
        }
    }
}

}  // namespace engine
