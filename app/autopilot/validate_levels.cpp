/*
 * Reads the menu path once, then plays each vehicle and level pair as a run of its own, so a
 * failed run is counted and the rest still play.
 */
#include "app/autopilot/validate_levels.h"

#include <ostream>

#include "engine/assets/asset_folder.h"

namespace app {

int ValidateLevels(const AutopilotOptions& options, MenuPath::Flow flow, const std::vector<int>& levels,
                   const std::vector<int>& vehicles, std::ostream& out) {
    std::string error;
    const auto menu = ReadMenuPath(engine::AssetFolder(options.assets).Config("autopilot"), flow, error);
    if (!menu) {
        out << "validate-levels: " << error << '\n';
        return 1;
    }
    int passed = 0;
    int failed = 0;
    for (int vehicle : vehicles) {
        for (int level : levels) {
            const LevelRun run = PlayLevelWithAutopilot(options, *menu, level, vehicle);
            // std::endl flushes, so each result shows while later runs are still playing.
            out << Describe(run) << std::endl;
            ++(run.outcome == LevelRun::Outcome::Completed ? passed : failed);
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    // Empty lists play nothing and also return 0.
    return failed == 0 ? 0 : 1;
}

}  // namespace app
