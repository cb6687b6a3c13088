/*
 * Stores run-time pictures by sprite name and registers each name in the asset catalog.
 */
#include "engine/services/picture_library.h"

#include "engine/assets/asset_catalog.h"

namespace engine {

void PictureLibrary::Put(const std::string& spriteName, std::shared_ptr<const Picture> picture) {
    catalog_.Add(AssetKind::Sprite, spriteName);
    pictures_[spriteName] = std::move(picture);
}

// An unknown name gives null; the shared pointer keeps a replaced picture alive for its holders.
std::shared_ptr<const Picture> PictureLibrary::Find(const std::string& spriteName) const {
    auto it = pictures_.find(spriteName);
    return it == pictures_.end() ? nullptr : it->second;
}

}  // namespace engine
