#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_desc.h"

namespace engine {

// The names of the assets scenes may use: meshes, materials, sky materials, sound clips and
// sprites. Every asset field of a scene is checked against it when the scene loads.
class AssetCatalog {
public:
    // Starts with the names that always exist: meshes "box", "sphere", "cylinder", "plane";
    // material "default"; skies "Forest", "SunSet", "Mountain"; clips "click", "shutter",
    // "tick"; sprite "white".
    AssetCatalog();

    void Add(AssetKind kind, std::string name);
    bool Has(AssetKind kind, std::string_view name) const;
    std::vector<std::string> Names(AssetKind kind) const;

private:
    std::array<std::set<std::string, std::less<>>, 5> names_;
};

}  // namespace engine
