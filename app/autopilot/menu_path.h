#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The buttons a player presses to get from the first scene to a level, read from
// assets/config/autopilot.json:
//   { "levelScene": "GamePlay",
//     "toLevel": [ { "press": "Canvas/MainMenu/Play" },
//                  { "press": "Canvas/Vehicles/Right", "repeat": "vehicle" },
//                  { "press": "Canvas/Levels/Tasks/Level{level}" }, ... ],
//     "levelSeconds": 600 }
// "{level}" and "{vehicle}" in a path stand for the indexes being played; "repeat": "vehicle"
// presses the button once per vehicle index (so not at all for vehicle 0). An optional
// "levelLock" object of the same form is the way into the level-lock menus' runs instead.
//
// An optional "inLevel" object plays levels that are more than one drive, by level index:
//   "inLevel": { "9": [ { "walk": "Level/Group9/Walker", "along": "Level/Group9/WalkToHarvester" },
//                       { "press": "Level/Group9/FarmHud/Enter" },
//                       { "drive": "Level/Group9/AutopilotRoute", "vehicle": "Level/Group9/Harvester" } ] }
// "walk" steers the walker with the input axes through the children of "along", in order;
// "press" presses a button as on the menus; "drive" hands "vehicle" to the DrivingRoute at
// "drive" until it has stopped at the route's end. After the last step the autopilot waits for
// the level's end panel. A level without steps hands the kept vehicle to its "AutopilotRoute".
struct MenuPress {
    std::string path;
    bool repeatPerVehicle = false;
};

struct LevelStep {
    enum class Kind { Walk, Press, Drive };
    Kind kind = Kind::Press;
    std::string path;   // the walker, the button or the route
    std::string other;  // the points walked along, or the vehicle driven
};

struct MenuPath {
    // Which menus lead into the level: the main flow's gameplay controller, or the level-lock
    // menus, whose scene keeps one level through its PlayerPositionManager.
    enum class Flow { Main, LevelLock };
    Flow flow = Flow::Main;
    std::string levelScene = "GamePlay";
    std::vector<MenuPress> toLevel;
    double levelSeconds = 600;  // of simulated play before the autopilot gives a level up
    std::map<int, std::vector<LevelStep>> inLevel;

    // The path of each press for one level and vehicle, repeats unrolled.
    std::vector<std::string> PressesFor(int level, int vehicle) const;
};

// The menu path of `flow`, or an error naming the file and the key at fault.
std::optional<MenuPath> ReadMenuPath(const std::filesystem::path& file, MenuPath::Flow flow,
                                     std::string& error);

}  // namespace app
