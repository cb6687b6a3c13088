#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Registry;
}

namespace app {

struct ReplayOptions {
    const engine::Registry* components = nullptr;
    std::filesystem::path assets = "assets";
    // Headless: as fast as it goes, and the state hash checked. Otherwise in a window at real
    // speed, when there is a display.
    bool headless = false;
};

// Plays a replay file on a fresh game with a store in memory, one fixed frame after another,
// so the same file always ends in the same state. Writes "state hash H after N frames". The exit
// code: 0, or 1 when the file is malformed, a pressed button is missing or the file's hash
// differs from the run's.
int RunReplay(const std::string& file, const ReplayOptions& options, std::ostream& out);

}  // namespace app
