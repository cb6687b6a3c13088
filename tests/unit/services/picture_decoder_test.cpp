/*
 * Feeds DecodePicture genuine, damaged and foreign files with a side limit of 4096. A file either
 * yields RGBA pixels or a null picture with an error text, and tooLarge marks those refused for
 * their size. The helpers build the inputs in memory, patching valid files where a damaged one is
 * needed.
 */
#include "engine/services/picture_decoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>

#include "tests/unit/support/local_http_server.h"

namespace {

// Each colour byte is 90, since the tests look at size and not content. The encoder may hand over
// its output in several pieces, so the callback appends to the string.
std::string MakeJpeg(int width, int height) {
    std::string jpeg;
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 90);
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &jpeg, width, height, 3, pixels.data(), 80);
    return jpeg;
}

// A real PNG whose header claims another size; the pixels that follow do not match it.
std::string PngClaiming(int width, int height) {
    std::string png = test::MakePng(2, 2);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so width and height sit at offsets 16 and 20, high byte first. 5000 becomes 00 00 13
    // 88.
    const unsigned char size[8] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                                   uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height)};
    std::memcpy(png.data() + 16, size, sizeof size);
    return png;
}

// A JPEG whose first Huffman table announces 16 x 255 codes, where the decoder has room for 256.
std::string JpegWithOversizedHuffmanTable() {
    std::string jpeg = MakeJpeg(8, 8);
    // ff c4 is the marker that opens a Huffman table segment.
    const size_t table = jpeg.find("\xff\xc4");
    if (table == std::string::npos) return {};
    // Two marker bytes, two of length and one for the table's class and number come before the 16
    // code counts, hence the offset of 5.
    for (size_t i = 0; i < 16; ++i) jpeg[table + 5 + i] = '\xff';
    return jpeg;
}

TEST(PictureDecoder, TakesPngAndJpegWithinTheSideLimitAndNothingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        int width;  // 0: refused
        bool tooLarge;
    };
    // 4096 is still accepted and 4097 is not. The header claiming 100000 x 100000 must be refused
    // too, but without the tooLarge mark, unlike the one claiming 5000 x 2.
    const Case cases[] = {
        {"png", test::MakePng(3, 2), 3, false},
        {"jpeg", MakeJpeg(5, 4), 5, false},
        {"png at the limit", test::MakePng(4096, 1), 4096, false},
        {"png one pixel wider", test::MakePng(4097, 1), 0, true},
        {"png header claiming 100000 x 100000", PngClaiming(100000, 100000), 0, false},
        {"png header claiming 5000 x 2", PngClaiming(5000, 2), 0, true},
        {"jpeg with an oversized Huffman table", JpegWithOversizedHuffmanTable(), 0, false},
        {"truncated png", test::MakePng(3, 2).substr(0, 40), 0, false},
        {"high dynamic range", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 8\n" + std::string(64, '\x02'), 0, false},
        {"gif", "GIF89a\x02\x00\x02\x00\x80\x00\x00", 0, false},
        {"bmp", "BM" + std::string(60, '\0'), 0, false},
        {"photoshop", "8BPS" + std::string(60, '\0'), 0, false},
        {"text", "not a picture", 0, false},
        {"empty", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::DecodedPicture decoded = engine::DecodePicture(c.bytes, 4096);
        EXPECT_EQ(decoded.tooLarge, c.tooLarge) << decoded.error;
        if (c.width == 0) {
            EXPECT_EQ(decoded.picture, nullptr);
            EXPECT_NE(decoded.error, "");
            continue;
        }
        // Fatal, because the checks after it dereference the picture.
        ASSERT_NE(decoded.picture, nullptr) << decoded.error;
        EXPECT_EQ(decoded.picture->width, c.width);
        // Four bytes per pixel whatever the source held: the 5 x 4 JPEG has three channels but
        // gives 80 bytes.
        EXPECT_EQ(decoded.picture->rgba.size(),
                  size_t(decoded.picture->width) * size_t(decoded.picture->height) * 4);
    }
}

}  // namespace
