#pragma once

#include <iosfwd>
#include <vector>

#include "app/autopilot/level_autopilot.h"

namespace app {

// Plays every level of `levels` with every vehicle of `vehicles` under the autopilot, one line
// per run and a closing "N passed, N failed" (a run passes when its level is completed). The
// menu path of `flow` comes from the assets' config/autopilot.json. Returns 0 when every run passed.
int ValidateLevels(const AutopilotOptions& options, MenuPath::Flow flow, const std::vector<int>& levels,
                   const std::vector<int>& vehicles, std::ostream& out);

}  // namespace app
