#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/example_world.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "game/game_components.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "rickshaw: " << parsed.error << '\n' << app::Usage();
        return 2;
    }
    const app::CommandLine& options = parsed.options;
    if (options.command == "help") {
        std::cout << app::Usage();
        return 0;
    }

    engine::Registry registry;
    game::RegisterGameComponents(registry);
    app::RegisterExampleComponents(registry);
    engine::World world(registry);
    world.Rng().Seed(options.seed);
    if (!options.traceFile.empty()) {
        if (!world.Log().EchoToFile(options.traceFile)) {
            std::cerr << "rickshaw: cannot write the trace file " << options.traceFile << '\n';
            return 2;
        }
    } else if (!options.quiet) {
        world.Log().EchoToStderr();
    }
    app::BuildExampleWorld(world);

    // No window exists yet, so play runs the same headless loop; headless steps a fixed frame,
    // play keeps real time.
    const double seconds = options.seconds.value_or(5.0);
    if (options.headless) {
        const auto frames = static_cast<long>(seconds / engine::GameTime::kHeadlessStep + 0.5);
        for (long i = 0; i < frames; ++i) world.Step();
    } else {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
            const auto now = Clock::now();
            world.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    return 0;
}
