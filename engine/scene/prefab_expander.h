#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_folder.h"
#include "engine/assets/load_error.h"

namespace engine {

// Replaces every prefab instance in a list of object entries by the prefab's object tree with
// the instance's own entry applied on top. Ids inside an instance become INSTANCEID.ID, and the
// prefab's references to its own ids follow them. Every object and component entry is stamped
// with "$file" and "$pointer" so later phases can say where a problem was written.
class PrefabExpander {
public:
    explicit PrefabExpander(const AssetFolder& assets) : assets_(assets) {}

    std::optional<LoadError> ExpandList(nlohmann::json& objects, const std::string& file,
                                        const std::string& pointer);

private:
    std::optional<LoadError> ExpandEntry(nlohmann::json& entry, const std::string& file,
                                         const std::string& pointer, int depth);
    std::optional<LoadError> ExpandChildren(nlohmann::json& entry, const std::string& file,
                                            const std::string& pointer, int depth);
    std::optional<LoadError> Instantiate(nlohmann::json& entry, const std::string& file,
                                         const std::string& pointer, int depth);
    std::optional<LoadError> ReadPrefab(const std::string& name, const std::string& file,
                                        const std::string& pointer, nlohmann::json& out);

    const AssetFolder& assets_;
    std::map<std::string, nlohmann::json> cache_;
    int generated_ = 0;
    int expanded_ = 0;     // objects so far, over the whole list
    int objectDepth_ = 0;  // of the entry being expanded
};

}  // namespace engine
