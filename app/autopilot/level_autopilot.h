#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot/frame_timer.h"
#include "app/autopilot/menu_path.h"

namespace engine {
class Registry;
}

namespace app {

struct AutopilotOptions {
    const engine::Registry* components = nullptr;
    std::filesystem::path assets = "assets";
    uint64_t seed = 1;
    // For timing runs: the cost of every frame of the drive (menus excluded) goes here.
    std::vector<FrameCost>* driveFrames = nullptr;
    // Untagged copies of the player's vehicle, lined up behind it, that follow the level's route
    // under car-AI drivers of their own: the load of a level full of traffic.
    int aiVehicles = 0;
};

// How one level went under the autopilot.
struct LevelRun {
    enum class Outcome { Completed, Failed, Stuck };
    int level = 0;
    int vehicle = 0;
    bool levelLock = false;  // a run of the level-lock menus, which have one vehicle
    Outcome outcome = Outcome::Stuck;
    std::string detail;  // the failure panel shown, or what kept the autopilot from playing
    int32_t stars = 0;
    int32_t coinsEarned = 0;
    int32_t shopCoinsEarned = 0;
    double playSeconds = 0;  // simulated seconds from the level's start to its end panel
    double driveWallSeconds = 0;  // the wall-clock time those took
    int aiVehicles = 0;  // how many AI vehicles drove with it (levels of walks and presses take none)
    uint64_t frames = 0;     // every frame of the run, menus included
    double wallSeconds = 0;
};

// Plays one level as a player would, on a fresh game with a store in memory: from the first
// scene of the build list it presses the menu path's buttons with the pointer (each only once a
// pointer at its centre reaches it), and in the level hands the player's vehicle to the level's
// "AutopilotRoute" (a DrivingRoute in the level's scene group), which the car-AI driver follows
// until an end panel shows. Frames are the fixed headless frames. The store starts as a player's
// who has unlocked the level and bought the vehicle. On the level-lock menus' path the route is
// the one among the items PlayerPositionManager keeps, driven by the vehicle it places.
LevelRun PlayLevelWithAutopilot(const AutopilotOptions& options, const MenuPath& menu, int level,
                                int vehicle);

// One line for the run: "level 0, vehicle 0: completed, 3 stars, +150 coins, ...".
std::string Describe(const LevelRun& run);

}  // namespace app
