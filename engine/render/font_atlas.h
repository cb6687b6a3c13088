#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The font of the whole interface: Latin-1 glyphs baked once into a one-channel atlas, laid out
// at any size by scaling the baked metrics.
class FontAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakedPixels = 48.0f;

    // None, with the reason in `error`, when the file is missing, too large or not a font.
    static std::optional<FontAtlas> Load(const std::filesystem::path& file, std::string& error);

    // One glyph's quad at a text size of `pixels`: screen corners relative to the pen (y down,
    // baseline at 0) and atlas coordinates from 0 to 1.
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };
    // Replaces `out` with the quads of a UTF-8 line; code points outside Latin-1 show as '?'.
    void Layout(std::string_view text, float pixels, std::vector<Quad>& out) const;
    float Width(std::string_view text, float pixels) const;
    // Distance from the top of a line to its baseline, and the height of a line.
    float Ascent(float pixels) const { return ascent_ * pixels / kBakedPixels; }
    float LineHeight(float pixels) const { return (ascent_ - descent_) * pixels / kBakedPixels; }

    int AtlasWidth() const { return kAtlasWidth; }
    int AtlasHeight() const { return kAtlasHeight; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

private:
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kAtlasHeight = 512;
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;  // 32 to 255

    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    const Glyph& GlyphOf(uint32_t codePoint) const;

    std::vector<uint8_t> pixels_;
    std::vector<Glyph> glyphs_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
};

// The code point of UTF-8 text that starts at byte `at` (before its end), moving `at` past it;
// a malformed byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& at);
// The code points of UTF-8 text, decoded as NextCodePoint does.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
