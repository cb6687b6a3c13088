/*
 * Finds out which scenes and prefabs an asset folder offers. The scene list comes from build.json
 * when that file exists, and a faulty one is an error, never a reason to fall back on listing the
 * folder. Without it, and for prefabs, the names are the stems of the .json files found.
 */
#include "engine/assets/asset_folder.h"

#include <algorithm>

#include "engine/assets/json_file.h"

namespace engine {

bool AssetFolder::ReadBuildList(std::vector<std::string>& scenes, std::string& error) const {
    scenes.clear();
    const auto buildFile = root_ / "build.json";
    std::error_code ec;
    if (std::filesystem::exists(buildFile, ec)) {
        nlohmann::json json;
        if (auto failed = ReadJsonFile(buildFile, json)) {
            error = failed->ToString();
            return false;
        }
        if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
            error = buildFile.string() + ": expected { \"scenes\": [NAME, ...] }";
            return false;
        }
        // Names are added as they pass, so a failure at index 2 leaves the first two in scenes.
        for (size_t i = 0; i < json["scenes"].size(); ++i) {
            const auto& name = json["scenes"][i];
            // A scene name becomes scenes/NAME.json, so it may not reach out of that folder.
            if (!name.is_string() || name.get<std::string>().empty() ||
                name.get<std::string>().find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
                name.get<std::string>() == "." || name.get<std::string>() == "..") {
                error = buildFile.string() + ": /scenes/" + std::to_string(i) + ": expected a scene name";
                return false;
            }
            scenes.push_back(name.get<std::string>());
        }
        return true;
    }
    // With the error_code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "scenes", ec))
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order, so sorting keeps the build order the same on every
    // machine.
    std::sort(scenes.begin(), scenes.end());
    return true;
}

std::vector<std::string> AssetFolder::PrefabNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "prefabs", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
