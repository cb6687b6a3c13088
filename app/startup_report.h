#pragma once

#include <iosfwd>
#include <string>

namespace app {

class GameSession;

// Lines on `out`, each flushed as it happens, for a stopwatch outside the process to time the
// start by: "startup: first frame shown" after the first frame, "startup: scene NAME shown" after
// the first frame of each scene the start goes through, and "startup: menu ready" in the first
// frame shown in which the first press of the way into a level (the autopilot's menu path) would
// land, where the report ends.
class StartupReport {
public:
    StartupReport(GameSession& game, std::ostream& out);

    void FrameShown();

private:
    GameSession& game_;
    std::ostream& out_;
    std::string menuButton_;
    std::string scene_;
    bool firstFrameTold_ = false;
    bool menuTold_ = false;
};

}  // namespace app
