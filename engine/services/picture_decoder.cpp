#include "engine/services/picture_decoder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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

uint8_t Byte(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

// The decoder's Huffman tables hold 256 codes and it writes as many as a table announces, past
// the end when there are more. Every table in the file is checked first, those between the
// scans of a progressive picture included.
bool HuffmanTablesFit(std::string_view jpeg) {
    size_t at = 2;  // past the start-of-image marker
    while (at + 1 < jpeg.size()) {
        if (Byte(jpeg, at) != 0xff) {
            ++at;  // entropy-coded data of a scan
            continue;
        }
        const uint8_t marker = Byte(jpeg, at + 1);
        // Fill bytes, stuffed zeros and restart markers carry no length.
        if (marker == 0xff || marker == 0x00 || (marker >= 0xd0 && marker <= 0xd8) || marker == 0x01) {
            at += marker == 0xff ? 1 : 2;
            continue;
        }
        if (marker == 0xd9 || at + 3 >= jpeg.size()) return true;
        const size_t length = size_t(Byte(jpeg, at + 2)) << 8 | Byte(jpeg, at + 3);
        if (length < 2) return false;
        const size_t end = std::min(jpeg.size(), at + 2 + length);
        if (marker == 0xc4) {
            // Read the way the decoder reads: table after table while the segment's length
            // says more follow, even past the segment's end; bytes past the file read as 0.
            long remaining = long(length) - 2;
            for (size_t table = at + 4; remaining > 0;) {
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i)
                    if (table + i < jpeg.size()) codes += Byte(jpeg, table + i);
                if (codes > 256) return false;
                table += 17 + codes;
                remaining -= long(17 + codes);
            }
        }
        at = end;
    }
    return true;
}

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
    if (StartsWith(bytes, kJpeg) && !HuffmanTablesFit(bytes)) return refuse("a JPEG with an oversized Huffman table");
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
