#pragma once

#include <string>
#include <vector>

namespace engine {
class Registry;
}

namespace app {

// The whole command line of the game: play (headless or not), check-scenes and scenario.
// Returns the process exit code.
int RunMain(const std::vector<std::string>& args, const engine::Registry& components);

}  // namespace app
