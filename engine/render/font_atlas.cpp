/*
 * Decodes UTF-8, bakes a font file into an atlas and lays out lines of text as textured quads.
 * Load does the baking once, at kBakedPixels. Layout and Width then step through the text with
 * NextCodePoint, find each glyph with GlyphOf and scale the baked metrics, so one atlas serves
 * every text size.
 */
#include "engine/render/font_atlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFontBytes = 32u << 20;

}  // namespace

uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 matches no case and gets 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // A sequence cut off by the end of the text is refused before its bytes are read. Moving on by
    // one byte keeps the callers' loops advancing.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For 0xC3 0xA9 it is 0x1F, leaving 3, and the loop
    // then makes (3 << 6) | 0x29 = 0xE9.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        valid = valid && (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    // After a bad sequence only the lead is skipped, so 0xC3 followed by 'A' gives U+FFFD and then
    // still 'A'.
    at += valid ? length : 1;
    return valid ? code : 0xFFFD;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t at = 0; at < text.size();) out.push_back(NextCodePoint(text, at));
    return out;
}

std::optional<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no font at " + file.string();
        return std::nullopt;
    }
    if (bytes > kMaxFontBytes) {
        error = file.string() + " is too large for a font";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The size check comes first because stb_truetype gets a bare pointer with no length, so a
    // short read must not reach it.
    if (data.size() != bytes || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = file.string() + " is not a font that can be read";
        return std::nullopt;
    }
    FontAtlas atlas;
    atlas.pixels_.assign(size_t(kAtlasWidth) * kAtlasHeight, 0);
    std::vector<stbtt_bakedchar> baked(kCount);
    // The result is positive only when every glyph fitted; zero or a negative count means some
    // were left out.
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakedPixels, atlas.pixels_.data(), kAtlasWidth,
                             kAtlasHeight, kFirst, kCount, baked.data()) <= 0) {
        error = "the glyphs of " + file.string() + " do not fit the atlas";
        return std::nullopt;
    }
    for (const stbtt_bakedchar& c : baked)
        atlas.glyphs_.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance});
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    atlas.ascent_ = float(ascent) * scale;
    atlas.descent_ = float(descent) * scale;
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(uint32_t codePoint) const {
    // Control characters, newlines and U+FFFD end up here too. '?' is itself in the baked range,
    // so the index stays valid.
    if (codePoint < kFirst || codePoint >= uint32_t(kFirst + kCount)) codePoint = '?';
    return glyphs_[codePoint - kFirst];
}

void FontAtlas::Layout(std::string_view text, float pixels, std::vector<Quad>& out) const {
    out.clear();
    const float scale = pixels / kBakedPixels;
    float pen = 0.0f;
    for (size_t at = 0; at < text.size();) {
        const Glyph& g = GlyphOf(NextCodePoint(text, at));
        // A glyph without pixels, such as a space, adds no quad but still moves the pen, so there
        // can be fewer quads than code points.
        if (g.x1 > g.x0) {
            const glm::vec2 min{pen + g.xoff * scale, g.yoff * scale};
            const glm::vec2 size{float(g.x1 - g.x0) * scale, float(g.y1 - g.y0) * scale};
            out.push_back({min,
                           min + size,
                           {float(g.x0) / kAtlasWidth, float(g.y0) / kAtlasHeight},
                           {float(g.x1) / kAtlasWidth, float(g.y1) / kAtlasHeight}});
        }
        pen += g.xadvance * scale;
    }
}

float FontAtlas::Width(std::string_view text, float pixels) const {
    float width = 0.0f;
    for (size_t at = 0; at < text.size();) width += GlyphOf(NextCodePoint(text, at)).xadvance;
    // Advances are summed in baked pixels and scaled once: a total of 96 at text size 24 gives 48.
    return width * pixels / kBakedPixels;
}

}  // namespace engine
