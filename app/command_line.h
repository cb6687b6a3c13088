#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for. Unknown flags and malformed values are errors, never ignored.
struct CommandLine {
    enum class Command { Play, CheckScenes, Scenario, ValidateLevels, Replay, BakeNav, Help };
    Command command = Command::Play;
    bool headless = false;
    bool quiet = false;
    std::optional<std::string> scene;
    std::optional<double> seconds;
    uint64_t seed = 1;
    std::string traceFile;
    std::string assets = "assets";
    std::optional<std::string> dataDir;
    std::vector<std::string> files;
    // validate-levels: which levels and vehicles to play (empty: every level, vehicle 0).
    std::vector<int> levels;
    std::vector<int> vehicles;
    bool levelLock = false;  // the level-lock menus' runs instead of the main flow's levels
    bool check = false;      // bake-nav: compare with the files instead of writing them
    // Play in a window: full screen from the start, and whether frames wait for the display.
    bool fullscreen = false;
    bool vsync = true;
    // Pixels of the window, and of the --screenshot picture.
    glm::ivec2 size{1280, 720};
    // Tell on standard output when the first frame was shown and when the menu first took a press.
    bool reportStartup = false;
    // Play without a display for --seconds (default 0) and write the last frame as a PNG.
    std::string screenshot;
    // Play headless for --seconds (default 10), fed the window events of this recording.
    std::string events;
};

struct ParseResult {
    CommandLine options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
