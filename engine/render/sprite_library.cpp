/*
 * Samples the named coverage functions into 8-bit bitmaps on the CPU. Names, lookup and catalogue
 * registration all draw on the same joined list, so a registered name can be built. Nothing is
 * cached but the names: each BuildSprite call samples its shape afresh.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/render/sprite_shapes.h"

namespace engine {

namespace {

// Every named shape, the plain ones first.
std::vector<const std::pair<std::string_view, sprites::Shape>*> AllShapes() {
    std::vector<const std::pair<std::string_view, sprites::Shape>*> all;
    // The pointers stay good after return because both lists are function statics that are not
    // changed once built.
    for (const auto* list : {&sprites::BasicShapes(), &sprites::IconShapes()})
        for (const auto& entry : *list) all.push_back(&entry);
    return all;
}

}  // namespace

const std::vector<std::string_view>& SpriteNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto* entry : AllShapes()) list.push_back(entry->first);
        return list;
    }();
    return names;
}

std::optional<SpriteBitmap> BuildSprite(std::string_view name) {
    for (const auto* entry : AllShapes()) {
        if (entry->first != name) continue;
        const sprites::Shape& shape = entry->second;
        constexpr int kSize = sprites::kSize;
        SpriteBitmap sprite{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize)};
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Sampling at pixel centres keeps the picture symmetric: x runs from 0.5/128 to
                // 127.5/128.
                const float coverage = shape({(x + 0.5f) / kSize, (y + 0.5f) / kSize});
                // Rounds to the nearest step: a coverage of 0.5 gives 127.5, stored as 128.
                sprite.coverage[size_t(y) * kSize + x] = uint8_t(std::lround(std::clamp(coverage, 0.0f, 1.0f) * 255));
            }
        }
        return sprite;
    }
    return std::nullopt;
}

void RegisterUiSprites(AssetCatalog& catalog) {
    for (std::string_view name : SpriteNames()) catalog.Add(AssetKind::Sprite, std::string(name));
}

}  // namespace engine
