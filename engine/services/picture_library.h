#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetCatalog;

// A decoded picture: RGBA, 8 bits a channel, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Pictures made at run time (downloaded promotion art), each under a sprite name so that an
// Image shows it like any named sprite. The renderer asks here for sprites it does not ship.
class PictureLibrary {
public:
    explicit PictureLibrary(AssetCatalog& catalog) : catalog_(catalog) {}

    // Adds or replaces the picture under `spriteName` and makes the name a known sprite.
    void Put(const std::string& spriteName, std::shared_ptr<const Picture> picture);
    std::shared_ptr<const Picture> Find(const std::string& spriteName) const;

private:
    AssetCatalog& catalog_;
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
};

}  // namespace engine
