#include "engine/services/picture_decoder.h"

#include <climits>
#include <utility>

// The decoder is built here with only the two formats the game takes. Its functions stay private
// to this file, so they never meet the system library's full build of the same decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace engine {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

DecodedPicture DecodePicture(std::string_view bytes, int maxSide) {
    DecodedPicture result;
    auto refuse = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
    if (!StartsWith(bytes, kPng) && !StartsWith(bytes, kJpeg)) return refuse("not a PNG or JPEG picture");
    if (bytes.size() > size_t(INT_MAX)) return refuse("too large a picture file");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return refuse("not a picture");
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        result.tooLarge = true;
        return refuse("picture of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
                      std::to_string(maxSide) + "x" + std::to_string(maxSide));
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return refuse("not a picture");
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    result.picture = std::move(picture);
    return result;
}

}  // namespace engine
