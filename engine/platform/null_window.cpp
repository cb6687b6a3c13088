/*
 * Hands recorded events out through PollEvents, paced by a frame counter that Replay resets.
 */
#include "engine/platform/null_window.h"

#include <algorithm>

namespace engine {

void NullWindow::Replay(std::vector<RecordedEvent> events) {
    // Stable, so a press and release in one frame keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const RecordedEvent& a, const RecordedEvent& b) { return a.frame < b.frame; });
    replay_ = std::move(events);
    next_ = 0;
    frame_ = 0;
}

void NullWindow::PollEvents(std::vector<PlatformEvent>& out) {
    for (; next_ < replay_.size() && replay_[next_].frame <= frame_; ++next_)
        out.push_back(replay_[next_].event);
    ++frame_;
}

}  // namespace engine
