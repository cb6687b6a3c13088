#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Registry;
}

namespace app {

struct ScenarioOptions {
    const engine::Registry* components = nullptr;
    std::filesystem::path assets = "assets";
    // Where the settings store lives; none: a fresh store in memory for every file.
    std::optional<std::filesystem::path> dataDir;
};

// Runs each scenario file as a fresh start of the game and writes one line per expectation
// (`ok` or `FAIL FILE:LINE: ...`), `ERROR FILE:LINE: ...` for a step that could not run, and a
// closing `N passed, N failed`. The language is in docs/scenarios.md. Returns the exit code:
// 0 when every expectation held and no file stopped on an error, else 1.
int RunScenarioFiles(const std::vector<std::string>& files, const ScenarioOptions& options,
                     std::ostream& out);

}  // namespace app
