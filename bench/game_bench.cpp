// Figures of the shipped game for tools/bench, one JSON object per line on standard output:
//   game_bench levels --assets DIR [--levels 0,3,9] [--ai-vehicles N] [--warm-up S] [--play-seconds S]
//     each level driven by the autopilot from the menus: simulated seconds per wall second of the
//     drive, logic per frame and physics per step after the warm-up, with N extra AI vehicles
//   game_bench loads --assets DIR [--level L] [--repeat N]
//     "MainMenu" and "GamePlay" loaded into fresh sessions: the load and the first frame after it
#include <charconv>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/all_components.h"
#include "app/autopilot/frame_timer.h"
#include "app/autopilot/level_autopilot.h"
#include "app/autopilot/menu_path.h"
#include "app/game_session.h"
#include "engine/assets/asset_folder.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/core/settings_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the command line asked for, with the defaults for whatever it left out. Both commands share
// the one struct: `levels`, `aiVehicles`, `warmUpSeconds` and `playSeconds` are read by Levels,
// `level` and `repeat` by Loads, so a flag meant for the other command is accepted and has no
// effect.
struct Options {
    std::string command;
    std::string assets = "assets";
    std::vector<int> levels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int aiVehicles = 0;
    double warmUpSeconds = 2.0;
    // Left empty, the level length stays as the menu path read from the assets gives it.
    std::optional<double> playSeconds;
    int level = 0;
    int repeat = 5;
};

// True only when the whole of `text` is one number of type T: "12" passes, while "12x", " 12",
// "+12" and an empty text fail. `out` may already hold the leading digits when this returns false,
// so callers must look at the result first.
template <class T>
bool Number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits a comma-separated list into `out`, replacing what was there: "0,3,9" gives 0, 3 and 9.
// One bad entry fails the whole list and leaves `out` partly filled, which Parse copes with by
// discarding its Options.
bool Indexes(const std::string& text, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    // `<=` lets an empty piece after a trailing comma be seen: for "3," the second pass starts at
    // 2, the size of the text, and Number rejects the empty piece.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        int index = 0;
        if (!Number(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), index))
            return false;
        out.push_back(index);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

// Gives the options, or nothing with `error` set. Flags come in pairs with their values, so a last
// flag standing alone is an error whether it is known or not. When a flag is repeated the later
// value wins.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    if (argc < 2) {
        error = "which figures: levels or loads";
        return std::nullopt;
    }
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        double seconds = 0;
        bool ok = true;
        if (flag == "--assets") {
            o.assets = value;
        } else if (flag == "--levels") {
            ok = Indexes(value, o.levels);
        } else if (flag == "--ai-vehicles") {
            ok = Number(value, o.aiVehicles) && o.aiVehicles >= 0;
        } else if (flag == "--warm-up") {
            ok = Number(value, o.warmUpSeconds) && o.warmUpSeconds >= 0;
        } else if (flag == "--play-seconds") {
            // Parsed into a local first, since Number needs a plain double and `playSeconds` is
            // optional.
            ok = Number(value, seconds) && seconds > 0;
            o.playSeconds = seconds;
        } else if (flag == "--level") {
            ok = Number(value, o.level) && o.level >= 0;
        } else if (flag == "--repeat") {
            ok = Number(value, o.repeat) && o.repeat > 0;
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    // Checked after the flags, so a bad flag is reported ahead of a bad command. Main relies on
    // this check when it takes whatever is not "levels" to be "loads".
    if (o.command != "levels" && o.command != "loads") {
        error = "unknown figures " + o.command + " (levels or loads)";
        return std::nullopt;
    }
    return o;
}

nlohmann::json ToJson(const app::Spread& spread) {
    return {{"median_ms", spread.median}, {"p99_ms", spread.p99}, {"worst_ms", spread.worst}};
}

const char* OutcomeName(app::LevelRun::Outcome outcome) {
    switch (outcome) {
        case app::LevelRun::Outcome::Completed: return "completed";
        case app::LevelRun::Outcome::Failed: return "failed";
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the enumerators.
        case app::LevelRun::Outcome::Stuck: break;
    }
    return "not played";
}

// Prints one line per level, whatever the outcome of the drive: a failed or stuck level shows in
// "outcome" and does not change the exit code. Only an unreadable menu path gives 1.
int Levels(const Options& options, const engine::Registry& components) {
    std::string error;
    std::optional<app::MenuPath> menu =
        app::ReadMenuPath(engine::AssetFolder(options.assets).Config("autopilot"), app::MenuPath::Flow::Main, error);
    if (!menu) {
        std::cerr << "game_bench: " << error << '\n';
        return 1;
    }
    if (options.playSeconds) menu->levelSeconds = *options.playSeconds;
    // Adding a half rounds to the nearest frame, so a quotient that lands just under a whole
    // number does not lose one: 119.9999 becomes 120, not 119.
    const size_t warmUpFrames = static_cast<size_t>(options.warmUpSeconds / engine::GameTime::kHeadlessStep + 0.5);
    for (int level : options.levels) {
        // Fresh for each level, and filled through the pointer in `autopilot` during the drive, so
        // the spreads below may be taken only after it returns.
        std::vector<app::FrameCost> frames;
        app::AutopilotOptions autopilot{&components, options.assets, 1, &frames, options.aiVehicles};
        const app::LevelRun run = app::PlayLevelWithAutopilot(autopilot, *menu, level, 0);
        nlohmann::json line = {
            {"figures", "level"},
            {"level", level},
            {"ai_vehicles", run.aiVehicles},
            {"outcome", OutcomeName(run.outcome)},
            {"detail", run.detail},
            {"play_seconds", run.playSeconds},
            {"drive_wall_seconds", run.driveWallSeconds},
            {"frames", frames.size()},
            {"warm_up_frames", std::min(warmUpFrames, frames.size())},
            {"logic", ToJson(app::LogicSpread(frames, warmUpFrames))},
            {"physics_step", ToJson(app::PhysicsStepSpread(frames, warmUpFrames))},
        };
        // `endl` flushes, so each level's line is out before the next long drive begins.
        std::cout << line.dump() << std::endl;
    }
    return 0;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each repeat builds its own session and drops it at the end of the pass, outside both timed
// spans. The samples are gathered per scene and printed as one line. A load that fails ends the
// run with 1, after the lines of any scenes already measured.
int Loads(const Options& options, const engine::Registry& components) {
    for (const char* scene : {"MainMenu", "GamePlay"}) {
        std::vector<double> loads, firstFrames;
        for (int i = 0; i < options.repeat; ++i) {
            app::GameSession game(app::SessionOptions{&components, options.assets, std::nullopt, true, 1});
            // Set before the load, so that the scene finds the chosen level in the store while it
            // loads, and before the clock starts.
            game.Store().Set(game::keys::kSelectedTask, options.level);
            const auto start = Clock::now();
            if (auto failure = game.Scenes().LoadSceneNow(scene)) {
                std::cerr << "game_bench: " << failure->ToString() << '\n';
                return 1;
            }
            loads.push_back(MillisecondsSince(start));
            // A second clock reading keeps the first frame's cost out of the load's figure.
            const auto frame = Clock::now();
            game.Step();
            firstFrames.push_back(MillisecondsSince(frame));
        }
        nlohmann::json line = {
            {"figures", "load"},
            {"scene", scene},
            {"level", options.level},
            {"repeat", options.repeat},
            {"load", ToJson(app::SpreadOf(loads))},
            {"first_frame", ToJson(app::SpreadOf(firstFrames))},
        };
        std::cout << line.dump() << std::endl;
    }
    return 0;
}

}  // namespace

// Exits with 2 for a command line that Parse refused and 1 for a run that could not be carried
// out.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = Parse(argc, argv, error);
    if (!options) {
        std::cerr << "game_bench: " << error << '\n';
        return 2;
    }
    // Lives here because the sessions and the autopilot are handed its address, so it has to
    // outlast them.
    engine::Registry components;
    app::RegisterAllComponents(components);
    return options->command == "levels" ? Levels(*options, components) : Loads(*options, components);
}
