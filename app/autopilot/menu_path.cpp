#include "app/autopilot/menu_path.h"

#include "engine/assets/json_file.h"

namespace app {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::vector<std::string> MenuPath::PressesFor(int level, int vehicle) const {
    std::vector<std::string> presses;
    for (const MenuPress& press : toLevel) {
        std::string path = press.path;
        ReplaceAll(path, "{level}", std::to_string(level));
        ReplaceAll(path, "{vehicle}", std::to_string(vehicle));
        const int times = press.repeatPerVehicle ? vehicle : 1;
        for (int i = 0; i < times; ++i) presses.push_back(path);
    }
    return presses;
}

std::optional<MenuPath> ReadMenuPath(const std::filesystem::path& file, MenuPath::Flow flow,
                                     std::string& error) {
    nlohmann::json root;
    if (auto failure = engine::ReadJsonFile(file, root)) {
        error = failure->ToString();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = file.string() + ": expected an object";
        return std::nullopt;
    }
    std::string where = file.string() + ": ";
    const nlohmann::json* json = &root;
    if (flow == MenuPath::Flow::LevelLock) {
        where += "/levelLock";
        const auto section = root.find("levelLock");
        if (section == root.end() || !section->is_object()) {
            error = where + ": expected the level-lock menus' path, an object like the file's own";
            return std::nullopt;
        }
        json = &*section;
    }
    MenuPath path;
    path.flow = flow;
    if (json->contains("levelScene")) {
        if (!(*json)["levelScene"].is_string()) {
            error = where + "/levelScene: expected a scene name";
            return std::nullopt;
        }
        path.levelScene = (*json)["levelScene"].get<std::string>();
    }
    if (json->contains("levelSeconds")) {
        const auto& seconds = (*json)["levelSeconds"];
        if (!seconds.is_number() || seconds.get<double>() <= 0 || seconds.get<double>() > 86400) {
            error = where + "/levelSeconds: expected a number of seconds above 0 and at most a day";
            return std::nullopt;
        }
        path.levelSeconds = seconds.get<double>();
    }
    const auto presses = json->find("toLevel");
    if (presses == json->end() || !presses->is_array() || presses->empty()) {
        error = where + "/toLevel: expected a list of presses";
        return std::nullopt;
    }
    for (size_t i = 0; i < presses->size(); ++i) {
        const auto& entry = (*presses)[i];
        const std::string pointer = "/toLevel/" + std::to_string(i);
        if (!entry.is_object() || !entry.contains("press") || !entry["press"].is_string() ||
            entry["press"].get<std::string>().empty()) {
            error = where + pointer + ": expected { \"press\": \"PATH\" }";
            return std::nullopt;
        }
        MenuPress press{entry["press"].get<std::string>()};
        if (entry.contains("repeat")) {
            if (entry["repeat"] != "vehicle") {
                error = where + pointer + "/repeat: the only repeat is \"vehicle\"";
                return std::nullopt;
            }
            press.repeatPerVehicle = true;
        }
        path.toLevel.push_back(std::move(press));
    }
    return path;
}

}  // namespace app
