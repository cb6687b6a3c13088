/*
 * Turns the command line into one run of the program and an exit code. The arguments are parsed
 * once and the command picked from them decides who does the work: playing and checking scenes are
 * done here, the other commands go to their own runners. Play builds a session, starts the trace,
 * settles how the game is shown, starts the scene and then steps until the time is up or a quit is
 * requested. Where this code sets the exit code itself, 2 means the request could not be used and
 * 1 that the game or its content did not load.
 */
#include "app/run_main.h"

#include <iostream>

#include "app/autopilot/validate_levels.h"
#include "app/bake_nav.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/presentation.h"
#include "app/replay/replay_run.h"
#include "app/scenario/scenario_runner.h"
#include "app/startup_report.h"
#include "app/windowed_play.h"
#include "engine/core/world.h"
#include "engine/input/event_recording.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/link_opener.h"
#include "engine/services/quit_request.h"
#include "engine/store/settings_store.h"
#include "game/core/settings_keys.h"
#include "game/core/user_settings.h"

namespace app {

namespace {

constexpr const char* kTraceFile = "trace.log";

// Where the trace goes besides memory: the file --trace names, stderr for "--trace -", nowhere
// for --quiet, else trace.log in the data folder, replaced each run, for a bug report to carry.
bool StartTrace(engine::Trace& trace, const CommandLine& options, const std::filesystem::path& dataDir) {
    if (options.traceFile == "-") {
        trace.EchoToStderr();
    } else if (!options.traceFile.empty()) {
        // A trace file the user asked for by name has to work, so failing to open it ends the run.
        // The default file below is a convenience and its result is ignored.
        if (!trace.EchoToFile(options.traceFile)) {
            std::cerr << "rickshaw: cannot write the trace file " << options.traceFile << '\n';
            return false;
        }
    } else if (!options.quiet) {
        // The error code form does not throw for a folder that cannot be created; opening the file
        // then fails too, and the game goes on.
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        // A data folder that cannot take the file costs only the file: the game still plays.
        trace.EchoToFile((dataDir / kTraceFile).string());
    }
    // What opening the store said, before the echo started.
    trace.Replay();
    return true;
}

// Frames that fill the requested seconds, or 10 seconds when none are given. Adding 0.5 before the
// cast, which cuts off the fraction, rounds to the nearest frame: a quotient of 599.9999 gives
// 600, not 599.
long HeadlessFrames(const CommandLine& options) {
    return static_cast<long>(options.seconds.value_or(10.0) / engine::GameTime::kHeadlessStep + 0.5);
}

// Checks the content without starting a scene, on a session with no data folder. It stops at the
// first error, so one run reports one problem: setup comes first, then models, scenes and prefabs.
int CheckScenes(const CommandLine& options, const engine::Registry& components) {
    SessionOptions session{&components, options.assets, std::nullopt, true, options.seed};
    GameSession game(session);
    if (!game.SetupError().empty()) {
        std::cerr << "check-scenes: " << game.SetupError() << '\n';
        return 1;
    }
    for (const engine::LoadError& error : game.ModelErrors()) {
        std::cerr << "check-scenes: " << error.ToString() << '\n';
        return 1;
    }
    const auto& scenes = game.Scenes().BuildList();
    // With an empty list the loop below would check nothing and the command would report success,
    // so no scenes counts as a failure.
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
    std::cout << scenes.size() << " scenes, " << prefabs.size() << " prefabs and "
              << game.ModelCount() << " models load cleanly\n";
    return 0;
}

int Play(const CommandLine& options, const engine::Registry& components) {
    SessionOptions session{&components, options.assets, options.dataDir, false, options.seed};
    // Declared first so that it goes last: the scene's final hooks may still use its services.
    std::unique_ptr<Presentation> presentation;
    GameSession game(session);
    engine::Trace& trace = game.World().Log();
    const std::filesystem::path dataDir =
        options.dataDir ? std::filesystem::path(*options.dataDir) : engine::DefaultDataDir();
    // The trace starts before the setup error is looked at, so a run that ends there still leaves
    // its earlier lines in the trace.
    if (!StartTrace(trace, options, dataDir)) return 2;
    if (!game.SetupError().empty()) {
        std::cerr << "rickshaw: " << game.SetupError() << '\n';
        return 1;
    }
    game::settings::ApplyVolumes(game.World());
    std::vector<engine::RecordedEvent> recording;
    // A recording brings its own headless presentation, and having one at this point is what
    // switches off real time below.
    if (!options.events.empty()) {
        if (auto error = engine::ReadEventRecording(options.events, recording)) {
            std::cerr << "rickshaw: " << error->ToString() << '\n';
            return 2;
        }
        presentation = Presentation::Headless(game, std::move(recording));
    }
    const bool realTime = options.screenshot.empty() && !options.headless && !presentation;
    if (realTime && engine::SdlWindow::DisplayAvailable()) {
        // The player's own choice holds unless this launch asks for more.
        engine::WindowOptions window;
        window.size = options.size;
        // Full screen needs only one of the launch option and the stored setting. Vsync needs both
        // to agree, and its setting is stored the other way round: 1 turns it off.
        window.fullscreen = options.fullscreen || game.Store().Get(game::keys::kFullScreen) == 1;
        window.vsync = options.vsync && game.Store().Get(game::keys::kVSyncOff) != 1;
        std::string error;
        presentation = Presentation::Open(game, window, dataDir / "screenshots", error);
        if (presentation)
            game.Links().EnableHandOff(true);
        else
            trace.Write("no window (" + error + "); running headless");
    }
    // Reached without a display or when the window did not open. The game is still paced by
    // PlayInWindow below, only with nothing on screen.
    if (realTime && !presentation) presentation = Presentation::Headless(game);
    if (auto error = game.Start(options.scene)) {
        std::cerr << "rickshaw: " << error->ToString() << '\n';
        return 1;
    }
    if (!options.screenshot.empty())
        return WriteScreenshot(game, options.screenshot, options.seconds, options.size);
    // Real time in a window or over the null window; --headless and --events step fixed frames.
    if (presentation && !options.events.empty()) {
        // Events are pumped before each step so that the frame they belong to sees them. The loop
        // ends at the frame limit, at a quit request or when pumping returns false, whichever
        // comes first.
        for (long i = 0; i < HeadlessFrames(options) && !game.Quit().IsRequested(); ++i) {
            if (!presentation->PumpEvents()) break;
            game.Step();
        }
    } else if (presentation) {
        // Lives outside the callback because the lambda holds it by reference and runs once per
        // shown frame; it stays empty unless the report was asked for.
        std::optional<StartupReport> report;
        if (options.reportStartup) report.emplace(game, std::cout);
        PlayInWindow(game, *presentation, options.seconds, [&] {
            if (report) report->FrameShown();
        });
    } else {
        // No presentation here means --headless: bare fixed steps, with no events to pump.
        for (long i = 0; i < HeadlessFrames(options) && !game.Quit().IsRequested(); ++i) game.Step();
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
            // Without a data folder the scenarios keep their settings in memory.
            ScenarioOptions scenario{&components, options.assets,
                                     options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                     : std::nullopt};
            return RunScenarioFiles(options.files, scenario, std::cout);
        }
        case CommandLine::Command::ValidateLevels: {
            // No levels named means the ten levels 0 to 9, and no vehicles named means vehicle 0
            // alone.
            std::vector<int> levels = options.levels;
            if (levels.empty())
                for (int level = 0; level < 10; ++level) levels.push_back(level);
            const std::vector<int> vehicles = options.vehicles.empty() ? std::vector<int>{0} : options.vehicles;
            const MenuPath::Flow flow = options.levelLock ? MenuPath::Flow::LevelLock : MenuPath::Flow::Main;
            return ValidateLevels(AutopilotOptions{&components, options.assets, options.seed}, flow, levels,
                                  vehicles, std::cout);
        }
        case CommandLine::Command::Replay: {
            // The command line holds a list of files, which scenario runs in turn; a replay takes
            // exactly one, so none or several is a usage error.
            if (options.files.size() != 1) {
                std::cerr << "rickshaw: replay plays one file\n" << Usage();
                return 2;
            }
            return RunReplay(options.files[0], ReplayOptions{&components, options.assets, options.headless}, std::cout);
        }
        case CommandLine::Command::BakeNav:
            return BakeNav(BakeNavOptions{&components, options.assets, options.check}, std::cout);
        case CommandLine::Command::Play: return Play(options, components);
    }
    // Every case above returns, so this is reached only by a command value that no case names.
    return 2;
}

}  // namespace app
