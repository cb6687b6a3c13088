#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A folder laid out like assets/: scenes/NAME.json, prefabs/NAME.json, config/NAME.json, the
// navigation meshes baked ahead of time in nav/ and an optional build.json listing the scenes in
// build order.
class AssetFolder {
public:
    explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Scene(const std::string& name) const { return root_ / "scenes" / (name + ".json"); }
    std::filesystem::path Prefab(const std::string& name) const { return root_ / "prefabs" / (name + ".json"); }
    std::filesystem::path Config(const std::string& name) const { return root_ / "config" / (name + ".json"); }
    std::filesystem::path NavBakes() const { return root_ / "nav"; }

    // The scenes of build.json in order, or, without one, every scene of scenes/ in name order.
    // False with `error` set when build.json is unreadable or malformed.
    bool ReadBuildList(std::vector<std::string>& scenes, std::string& error) const;
    // Every prefab name in prefabs/, in name order.
    std::vector<std::string> PrefabNames() const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
