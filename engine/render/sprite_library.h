#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A straight-alpha RGBA picture, rows from the top.
struct SpriteBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Every sprite a scene may name, drawn in code: white shapes that the Image tint colours.
const std::vector<std::string_view>& SpriteNames();
// None for a name that is not in SpriteNames.
std::optional<SpriteBitmap> BuildSprite(std::string_view name);

class AssetCatalog;
void RegisterUiSprites(AssetCatalog& catalog);

}  // namespace engine
