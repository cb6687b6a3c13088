#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/slot_map.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;
class World;

// Owns the frames of every running sequence and resumes them when their wait is over.
class SequenceRunner {
public:
    explicit SequenceRunner(World& world) : world_(world) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence at once up to its first wait.
    void Start(Component& owner, Sequence sequence);
    // Ends a sequence; one that is running right now ends at its next wait.
    void Stop(Handle id);
    void Resume(Handle id);
    // Resumes the sequences waiting for a frame and those whose condition now holds.
    void ResumeFrameWaiters();
    size_t Count() const { return states_.Size(); }

    // Called by the awaiters.
    void WaitSeconds(Handle id, float seconds);
    void WaitFrame(Handle id);
    void WaitCondition(Handle id, std::function<bool()> condition);

private:
    struct State {
        Sequence::CoroutineHandle coroutine;
        Handle owner;
        int running = 0;
        bool stopRequested = false;
        Handle wake;  // timeline entry of a time wait
        std::function<bool()> condition;
    };
    State* Find(Handle id) const;
    void Finish(Handle id);

    World& world_;
    // Boxed, so a state stays where it is while the sequence it belongs to starts others.
    SlotMap<std::unique_ptr<State>> states_;
    // Waiters with the frame they began waiting in: they are first looked at in a later frame.
    struct Waiter {
        Handle id;
        uint64_t since;
    };
    std::vector<Waiter> frameWaiters_;
    std::vector<Waiter> conditionWaiters_;
};

}  // namespace engine
