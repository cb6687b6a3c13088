// Plays the shipped game headless for a long simulated time with random steering and random
// scene changes (levels, restart, next, home) and random button presses, and checks that nothing
// grows: resident memory, live objects, pending timed calls and running sequences.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/all_components.h"
#include "app/game_session.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "game/core/settings_keys.h"

namespace {

// The second field of statm counts resident pages, so it is multiplied by the page size: 25600
// pages of 4096 bytes give 100 MiB. If the file can't be read the result is 0, which also switches
// off the growth check in main.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Holds one sample of the world, and in main also the running maximum over several samples.
struct Counts {
    size_t objects = 0, timedCalls = 0, sequences = 0;
};

Counts CountsOf(engine::World& world) {
    return {world.ObjectCount(), world.GetTimeline().PendingCount(), world.Sequences().Count()};
}

// Picks evenly among the buttons whose whole parent chain is active, since a player could not
// press one on a hidden panel. With no such button it returns null and draws nothing from the
// generator.
engine::Button* RandomButton(engine::World& world, std::mt19937& random) {
    std::vector<engine::Button*> buttons;
    world.ForEachObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        if (auto* button = object.GetComponent<engine::Button>()) buttons.push_back(button);
    });
    if (buttons.empty()) return nullptr;
    return buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random)];
}

}  // namespace

// Exits with 0 when nothing grew, 1 when the setup or a scene load fails or a count or the memory
// grew, and 2 for an unknown flag.
int main(int argc, char** argv) {
    std::string assets = "assets";
    double seconds = 3600;
    unsigned seed = 1;
    // Flags come with a value each, so the loop moves two at a time and needs i + 1 to exist.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--assets") assets = argv[i + 1];
        else if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (flag == "--seed") seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else {
            std::cerr << "usage: soak [--assets DIR] [--seconds S] [--seed N]\n";
            return 2;
        }
    }
    engine::Registry registry;
    app::RegisterAllComponents(registry);
    app::SessionOptions options;
    options.components = &registry;
    options.assets = assets;
    options.memoryStore = true;
    // The same seed goes to the session and to the generator below, so a run can be repeated with
    // the same random draws.
    options.seed = seed;
    app::GameSession game(options);
    if (!game.SetupError().empty()) {
        std::cerr << "soak: " << game.SetupError() << '\n';
        return 1;
    }
    engine::SettingsStore& store = game.Store();
    // Both settings are stored before Start, so the first scene already finds them.
    store.Set(game::keys::kLockFrom, 10);
    store.Set(game::keys::kFirstTimeHelp, 11);
    if (auto error = game.Start(std::nullopt)) {
        std::cerr << "soak: " << error->ToString() << '\n';
        return 1;
    }

    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    // One frame is 1/60 s of simulated time: the default 3600 s make 216000 frames, run as fast as
    // the machine allows.
    const long frames = long(seconds * 60);
    long sceneChanges = 0, levels = 0, presses = 0;
    double firstMiB = 0;
    // Each level loads its own models, terrain and sounds the first time it is played, so memory
    // climbs until every level has been seen; growth is measured from after that.
    constexpr long kWarmFrames = 10 * 60 * 60;
    double warmMiB = 0;
    std::vector<Counts> atLevelStart;  // right after each load of the gameplay scene
    for (long frame = 0; frame < frames; ++frame) {
        // A run of 600 s or less never reaches this frame; warmMiB then stays 0 and the memory
        // check at the end is skipped.
        if (frame == kWarmFrames) warmMiB = ResidentMiB();
        // Steering holds for 90 frames, or 1.5 s. The vertical range leans forward, so the vehicle
        // gets somewhere instead of jittering on the spot.
        if (frame % 90 == 0) {
            game.Input().SetAxis("Vertical", std::uniform_real_distribution<float>(-0.3f, 1.0f)(random));
            game.Input().SetAxis("Horizontal", std::uniform_real_distribution<float>(-1.0f, 1.0f)(random));
        }
        // Every ten seconds there is a 30 % chance of a press. Frame 2999 is due for both a press
        // and a scene change, and the press comes first.
        if (frame % 600 == 599 && chance(0.3)) {
            if (engine::Button* button = RandomButton(game.World(), random)) {
                button->Press();
                ++presses;
            }
        }
        // A scene change comes every 25 s, first at frame 1499, which makes 144 of them in the
        // default run.
        if (frame % 1500 == 1499) {
            // As a panel's buttons do, the scene change puts the clock back to normal speed.
            game.World().Time().SetTimeScale(1);
            // 0 picks a random level and bus, 1 restarts the selected level, 2 goes on to the next
            // one and stays at 9 once there, and 3 goes to the main menu.
            const int action = std::uniform_int_distribution<int>(0, 3)(random);
            const int32_t task = store.Get(game::keys::kSelectedTask);
            if (action == 0) store.Set(game::keys::kSelectedTask, std::uniform_int_distribution<int32_t>(0, 9)(random));
            if (action == 0) store.Set(game::keys::kSelectedBus, std::uniform_int_distribution<int32_t>(0, 1)(random));
            if (action == 2) store.Set(game::keys::kSelectedTask, std::min<int32_t>(9, task + 1));
            const std::string scene = action == 3 ? "MainMenu" : "GamePlay";
            if (auto error = game.Scenes().LoadSceneNow(scene)) {
                std::cerr << "soak: " << error->ToString() << '\n';
                return 1;
            }
            ++sceneChanges;
            if (scene == "GamePlay") {
                ++levels;
                // The level's first frame runs before the sample, so what that frame creates is
                // counted too. The continue below then skips the shared Step, which keeps it at
                // one step per frame.
                game.Step();
                atLevelStart.push_back(CountsOf(game.World()));
                if (levels == 2) firstMiB = ResidentMiB();  // after the first level was played
                continue;
            }
        }
        game.Step();
    }
    const double lastMiB = ResidentMiB();
    const Counts last = CountsOf(game.World());
    std::printf("soak: %.0f simulated seconds, %ld scene changes, %ld levels started, %ld button presses\n", seconds,
                sceneChanges, levels, presses);
    std::printf("soak: resident memory %.1f MiB after the first level, %.1f MiB after 10 minutes, %.1f MiB at the end\n",
                firstMiB, warmMiB, lastMiB);
    std::printf("soak: at the end %zu objects, %zu timed calls, %zu sequences\n", last.objects, last.timedCalls,
                last.sequences);
    bool ok = true;
    // Up to a tenth of growth is tolerated: with 200 MiB after the warm-up, the run fails above
    // 220 MiB.
    if (warmMiB > 0 && lastMiB > warmMiB * 1.10) {
        std::printf("soak: resident memory grew by more than 10 %% after the first 10 minutes\n");
        ok = false;
    }
    // Levels differ in size, so compare the largest start of a level early on with later ones.
    if (atLevelStart.size() >= 6) {
        // With at least six samples each third holds two or more. Seven samples give a third of 2:
        // samples 0 and 1 are early, 5 and 6 are late, and 2 to 4 are left out.
        const size_t third = atLevelStart.size() / 3;
        Counts early, late;
        for (size_t i = 0; i < atLevelStart.size(); ++i) {
            Counts& into = i < third ? early : (i >= atLevelStart.size() - third ? late : early);
            if (i >= third && i < atLevelStart.size() - third) continue;
            into.objects = std::max(into.objects, atLevelStart[i].objects);
            into.timedCalls = std::max(into.timedCalls, atLevelStart[i].timedCalls);
            into.sequences = std::max(into.sequences, atLevelStart[i].sequences);
        }
        std::printf("soak: largest level start early %zu objects, %zu timed calls, %zu sequences; late %zu, %zu, %zu\n",
                    early.objects, early.timedCalls, early.sequences, late.objects, late.timedCalls, late.sequences);
        // Objects may grow by a tenth, so 500 early allow 550 late. Timed calls and sequences get
        // a fixed slack of 5, because a tenth of a small count rounds down to 0.
        if (late.objects > early.objects + early.objects / 10 || late.timedCalls > early.timedCalls + 5 ||
            late.sequences > early.sequences + 5) {
            std::printf("soak: counts grow from level to level\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
