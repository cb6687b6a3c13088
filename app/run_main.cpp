#include "app/run_main.h"

#include <chrono>
#include <iostream>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/scenario/scenario_runner.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace app {

namespace {

int CheckScenes(const CommandLine& options, const engine::Registry& components) {
    SessionOptions session{&components, options.assets, std::nullopt, true, options.seed};
    GameSession game(session);
    if (!game.SetupError().empty()) {
        std::cerr << "check-scenes: " << game.SetupError() << '\n';
        return 1;
    }
    const auto& scenes = game.Scenes().BuildList();
    if (scenes.empty()) {
        std::cerr << "check-scenes: " << options.assets << " has no scenes\n";
        return 1;
    }
    for (const std::string& scene : scenes) {
        if (auto error = game.Loader().CheckScene(scene)) {
            std::cerr << "check-scenes: " << error->ToString() << '\n';
            return 1;
        }
    }
    const auto prefabs = game.Loader().Assets().PrefabNames();
    for (const std::string& prefab : prefabs) {
        if (auto error = game.Loader().CheckPrefab(prefab)) {
            std::cerr << "check-scenes: " << error->ToString() << '\n';
            return 1;
        }
    }
    std::cout << scenes.size() << " scenes and " << prefabs.size() << " prefabs load cleanly\n";
    return 0;
}

int Play(const CommandLine& options, const engine::Registry& components) {
    SessionOptions session{&components, options.assets, options.dataDir, false, options.seed};
    GameSession game(session);
    engine::Trace& trace = game.World().Log();
    if (!options.traceFile.empty()) {
        if (!trace.EchoToFile(options.traceFile)) {
            std::cerr << "rickshaw: cannot write the trace file " << options.traceFile << '\n';
            return 2;
        }
    } else if (!options.quiet) {
        trace.EchoToStderr();
    }
    for (const std::string& line : trace.Lines()) std::cerr << line << '\n';  // what opening the store said
    if (!game.SetupError().empty()) {
        std::cerr << "rickshaw: " << game.SetupError() << '\n';
        return 1;
    }
    if (auto error = game.Start(options.scene)) {
        std::cerr << "rickshaw: " << error->ToString() << '\n';
        return 1;
    }
    // There is no window yet: play runs the headless loop, in real time unless --headless.
    if (options.headless) {
        const double seconds = options.seconds.value_or(10.0);
        const auto frames = static_cast<long>(seconds / engine::GameTime::kHeadlessStep + 0.5);
        for (long i = 0; i < frames; ++i) game.Step();
    } else {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (!options.seconds || std::chrono::duration<double>(Clock::now() - start).count() < *options.seconds) {
            const auto now = Clock::now();
            game.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    std::cerr << "ran " << game.World().Time().FrameCount() << " frames in scene "
              << game.Scenes().ActiveSceneName() << '\n';
    return 0;
}

}  // namespace

int RunMain(const std::vector<std::string>& args, const engine::Registry& components) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "rickshaw: " << parsed.error << '\n' << Usage();
        return 2;
    }
    const CommandLine& options = parsed.options;
    switch (options.command) {
        case CommandLine::Command::Help: std::cout << Usage(); return 0;
        case CommandLine::Command::CheckScenes: return CheckScenes(options, components);
        case CommandLine::Command::Scenario: {
            ScenarioOptions scenario{&components, options.assets,
                                     options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                     : std::nullopt};
            return RunScenarioFiles(options.files, scenario, std::cout);
        }
        case CommandLine::Command::Play: return Play(options, components);
    }
    return 2;
}

}  // namespace app
