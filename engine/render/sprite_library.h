#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// How much of each pixel the shape covers (0 to 255), rows from the top. Every sprite is white
// where it covers, so the coverage is all a drawing needs: the Image tint gives it its colour.
struct SpriteBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// Every sprite a scene may name, drawn in code: white shapes that the Image tint colours.
const std::vector<std::string_view>& SpriteNames();
// None for a name that is not in SpriteNames.
std::optional<SpriteBitmap> BuildSprite(std::string_view name);

class AssetCatalog;
void RegisterUiSprites(AssetCatalog& catalog);

}  // namespace engine
