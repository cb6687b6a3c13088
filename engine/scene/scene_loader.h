#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/asset_folder.h"
#include "engine/assets/load_error.h"
#include "engine/core/handle.h"

namespace engine {

class AssetCatalog;
class Registry;
class World;

// A scene file read and parsed, its prefabs expanded, not yet built.
struct ParsedScene {
    std::string name;
    std::string file;
    std::shared_ptr<const nlohmann::json> document;  // prefabs already merged in
};

// A scene built into the world with every root inactive, waiting to be activated or thrown away.
struct StagedScene {
    std::string name;
    std::string sky;                 // empty when the file names none
    std::vector<Handle> roots;
    std::vector<bool> rootActive;    // each root's authored activity
};

// Turns scene and prefab files into objects, in phases: parse, expand prefabs, create every
// object, resolve references, set fields, check bindings. If any phase fails nothing of the new
// scene is kept and the error names the file, the place in it and the problem. Created and
// enabled calls only run on Activate.
class SceneLoader {
public:
    SceneLoader(const Registry& registry, const AssetCatalog& catalog, AssetFolder assets);

    const AssetFolder& Assets() const { return assets_; }

    std::variant<ParsedScene, LoadError> Parse(const std::string& scene) const;
    std::variant<StagedScene, LoadError> Build(World& world, const ParsedScene& parsed) const;
    std::variant<StagedScene, LoadError> Stage(World& world, const std::string& scene) const;
    // Makes the staged roots active as authored (their hooks run now) and sets the scene's sky.
    void Activate(World& world, const StagedScene& staged) const;
    // Removes a staged scene whose hooks never ran.
    void Discard(World& world, const StagedScene& staged) const;

    // Loads into a scratch world and throws it away: what check-scenes runs.
    std::optional<LoadError> CheckScene(const std::string& scene) const;
    std::optional<LoadError> CheckPrefab(const std::string& prefab) const;

private:
    const Registry& registry_;
    const AssetCatalog& catalog_;
    AssetFolder assets_;
};

}  // namespace engine
