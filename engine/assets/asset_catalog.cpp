/*
 * Keeps one sorted set of names per asset kind, with the kind's enum value as the index, so the
 * values must stay within the array. Adding a name twice changes nothing.
 */
#include "engine/assets/asset_catalog.h"

namespace engine {

AssetCatalog::AssetCatalog() {
    for (const char* mesh : {"box", "sphere", "cylinder", "plane"}) Add(AssetKind::Mesh, mesh);
    Add(AssetKind::Material, "default");
    for (const char* sky : {"Forest", "SunSet", "Mountain"}) Add(AssetKind::Sky, sky);
    for (const char* clip : {"click", "shutter", "tick"}) Add(AssetKind::SoundClip, clip);
    Add(AssetKind::Sprite, "white");
}

void AssetCatalog::Add(AssetKind kind, std::string name) {
    names_[static_cast<size_t>(kind)].insert(std::move(name));
}

bool AssetCatalog::Has(AssetKind kind, std::string_view name) const {
    const auto& set = names_[static_cast<size_t>(kind)];
    // The set's transparent comparison looks up the string_view directly, without building a
    // std::string.
    return set.find(name) != set.end();
}

std::vector<std::string> AssetCatalog::Names(AssetKind kind) const {
    const auto& set = names_[static_cast<size_t>(kind)];
    return {set.begin(), set.end()};
}

}  // namespace engine
