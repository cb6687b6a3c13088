/*
 * Reads a menu path from a JSON file and later expands it into the presses for one level and
 * vehicle. ReadMenuPath works on the file's root or on its "levelLock" object, checks each key it
 * uses and fills a MenuPath, leaving the in-level steps to ReadInLevel and ReadStep. The first
 * fault ends the reading with an error text and no path. Placeholders stay in the stored paths
 * until PressesFor replaces them, so one path serves many levels.
 */
#include "app/autopilot/menu_path.h"

#include <cstdlib>

#include "engine/assets/json_file.h"

namespace app {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The key's presence is tested first, because indexing a const JSON object with a missing key is
// undefined.
bool IsPath(const nlohmann::json& entry, const char* key) {
    return entry.contains(key) && entry[key].is_string() && !entry[key].get<std::string>().empty();
}

// The size checks refuse extra keys, so an entry that mixes two kinds, such as "press" with
// "walk", is an error and not silently read as one of them.
std::optional<LevelStep> ReadStep(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    if (IsPath(entry, "walk") && IsPath(entry, "along") && entry.size() == 2)
        return LevelStep{LevelStep::Kind::Walk, entry["walk"], entry["along"]};
    if (IsPath(entry, "press") && entry.size() == 1) return LevelStep{LevelStep::Kind::Press, entry["press"], {}};
    if (IsPath(entry, "drive") && IsPath(entry, "vehicle") && entry.size() == 2)
        return LevelStep{LevelStep::Kind::Drive, entry["drive"], entry["vehicle"]};
    return std::nullopt;
}

// The "inLevel" steps, or an error naming the key at fault.
bool ReadInLevel(const nlohmann::json& section, const std::string& where,
                 std::map<int, std::vector<LevelStep>>& steps, std::string& error) {
    if (!section.is_object()) {
        error = where + ": expected an object of step lists by level index";
        return false;
    }
    for (const auto& [key, list] : section.items()) {
        const std::string pointer = where + "/" + key;
        char* end = nullptr;
        const long level = std::strtol(key.c_str(), &end, 10);
        // "12" is read as 12, while "12a" stops at the letter and is refused. An empty key also
        // stops at a terminator, so it needs its own test. A number too large for long is clamped
        // by strtol and fails the upper bound.
        if (key.empty() || *end != '\0' || level < 0 || level > 1000) {
            error = pointer + ": expected a level index";
            return false;
        }
        if (!list.is_array() || list.empty()) {
            error = pointer + ": expected a list of steps";
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto step = ReadStep(list[i]);
            if (!step) {
                error = pointer + "/" + std::to_string(i) +
                        ": expected { \"walk\": PATH, \"along\": PATH }, { \"press\": PATH } or "
                        "{ \"drive\": PATH, \"vehicle\": PATH }";
                return false;
            }
            // Written straight into the caller's map, which may hold earlier steps when a later
            // one fails; ReadMenuPath then drops the whole path.
            steps[static_cast<int>(level)].push_back(std::move(*step));
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> MenuPath::PressesFor(int level, int vehicle) const {
    std::vector<std::string> presses;
    for (const MenuPress& press : toLevel) {
        std::string path = press.path;
        ReplaceAll(path, "{level}", std::to_string(level));
        ReplaceAll(path, "{vehicle}", std::to_string(vehicle));
        // A repeated press moves through the vehicles one at a time: vehicle 2 gives the path
        // twice, vehicle 0 not at all.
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
    // Grows into the prefix of the messages below, such as "FILE: /levelLock/toLevel/0".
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
    // An absent key keeps the default of MenuPath; only a present one of the wrong type is an
    // error. The same goes for "levelSeconds".
    if (json->contains("levelScene")) {
        if (!(*json)["levelScene"].is_string()) {
            error = where + "/levelScene: expected a scene name";
            return std::nullopt;
        }
        path.levelScene = (*json)["levelScene"].get<std::string>();
    }
    if (json->contains("levelSeconds")) {
        const auto& seconds = (*json)["levelSeconds"];
        // The type is tested before the value is read, since get throws on a value that is no
        // number.
        if (!seconds.is_number() || seconds.get<double>() <= 0 || seconds.get<double>() > 86400) {
            error = where + "/levelSeconds: expected a number of seconds above 0 and at most a day";
            return std::nullopt;
        }
        path.levelSeconds = seconds.get<double>();
    }
    // The one key that must be there, with at least one press.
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
            // A value that is no string just compares unequal, so it gets the same message.
            if (entry["repeat"] != "vehicle") {
                error = where + pointer + "/repeat: the only repeat is \"vehicle\"";
                return std::nullopt;
            }
            press.repeatPerVehicle = true;
        }
        path.toLevel.push_back(std::move(press));
    }
    if (json->contains("inLevel") && !ReadInLevel((*json)["inLevel"], where + "/inLevel", path.inLevel, error))
        return std::nullopt;
    return path;
}

}  // namespace app
