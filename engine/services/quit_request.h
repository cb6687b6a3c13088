#pragma once

namespace engine {

// The game's wish to end the run. The frame loop that owns the window reads it; headless runs
// only record it, so a scenario can see that a quit button was pressed.
class QuitRequest {
public:
    void Request() { requested_ = true; }
    bool IsRequested() const { return requested_; }

private:
    bool requested_ = false;
};

}  // namespace engine
