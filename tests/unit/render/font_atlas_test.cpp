/*
 * These tests cover the way from a string to glyph rectangles. DecodeUtf8 turns bytes into code
 * points, and a FontAtlas loaded from a font file measures and lays out text at whatever size is
 * asked for. Bad input must not stop either one: malformed bytes become replacement characters,
 * and an unusable font gives an empty result with a message.
 */
#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::FontAtlas;

TEST(DecodeUtf8, ReadsCodePointsAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codes;
    };
    // For 0xC3 0xA9 the low bits join as 0xC0 + 0x29 = 0xE9. Each byte of a sequence cut short
    // becomes its own 0xFFFD, and decoding goes on at the next character. Some literals are split
    // because a hex escape would otherwise swallow a following 5 or b as another digit.
    for (const Case& c : {Case{"Go", {'G', 'o'}}, Case{"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
                          Case{"\xE2\x82\xB9"
                               "5",
                               {0x20B9, '5'}},
                          Case{"\xF0\x9F\x9A\x97", {0x1F697}},
                          Case{"a\xFF"
                               "b",
                               {'a', 0xFFFD, 'b'}},
                          Case{"\xC3", {0xFFFD}},
                          Case{"\xE2\x82"
                               "x",
                               {0xFFFD, 0xFFFD, 'x'}},
                          Case{"", {}}})
        EXPECT_EQ(engine::DecodeUtf8(c.text), c.codes) << c.text;
}

TEST(FontAtlas, LaysOutTextAtAnySizeFromOneBakedAtlas) {
    std::string error;
    const std::optional<FontAtlas> font = FontAtlas::Load(FontAtlas::kDefaultFont, error);
    ASSERT_TRUE(font.has_value()) << error;
    // One nearly solid pixel is enough to show that glyphs were really drawn into the atlas.
    EXPECT_TRUE(std::any_of(font->Pixels().begin(), font->Pixels().end(),
                            [](uint8_t p) { return p > 200; }));

    EXPECT_NEAR(font->Width("SCORE 1234", 64), 2.0f * font->Width("SCORE 1234", 32), 1e-3f);
    EXPECT_GT(font->Width("WWW", 32), font->Width("iii", 32));
    EXPECT_EQ(font->Width("", 32), 0.0f);

    // The list starts with five entries so that ending with two shows Layout clears it first.
    std::vector<FontAtlas::Quad> quads(5);
    font->Layout("A b", 40, quads);
    ASSERT_EQ(quads.size(), 2u) << "a space advances the pen but draws nothing, and the old quads are gone";
    EXPECT_LT(quads[0].max.x, quads[1].min.x);
    for (const FontAtlas::Quad& q : quads) {
        // Here y grows downwards from the baseline at 0, so the top of a glyph is negative.
        EXPECT_LT(q.min.y, 0.0f) << "glyphs rise above the baseline";
        EXPECT_GE(q.min.y, -font->Ascent(40) - 1.0f);
        EXPECT_TRUE(q.uvMin.x >= 0 && q.uvMax.x <= 1 && q.uvMin.y >= 0 && q.uvMax.y <= 1);
    }
    // Beyond Latin-1 the glyph is the question mark's, so nothing is left blank or out of range.
    EXPECT_EQ(font->Width("\xE2\x82\xB9", 32), font->Width("?", 32));
}

TEST(FontAtlas, AMissingOrBrokenFontIsAClearErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(FontAtlas::Load("/no/such/font.ttf", error).has_value());
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    const std::string notAFont = ::testing::TempDir() + "/not_a_font.ttf";
    FILE* file = std::fopen(notAFont.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is text, not a font", file);
    std::fclose(file);
    EXPECT_FALSE(FontAtlas::Load(notAFont, error).has_value());
    // The same string still held the first failure's message, so this also shows that a new
    // failure writes its own.
    EXPECT_NE(error.find("not a font"), std::string::npos);
}

}  // namespace
