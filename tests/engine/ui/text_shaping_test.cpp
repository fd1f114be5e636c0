// Shaped text: Arabic joined and right to left, numbers inside it left to right, CJK drawn from the font
// the translation table names. The expected glyphs come from the font's own presentation forms (the
// code points Unicode gives each joined form of a letter), not from the shaper being tested.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace Engine;

namespace {

constexpr const char* kCjkFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

std::vector<uint32_t> GlyphsOf(const Font& font, const std::vector<uint32_t>& codepoints) {
    std::vector<uint32_t> out;
    for (uint32_t cp : codepoints) out.push_back(font.GlyphIndex(cp));
    return out;
}

std::vector<uint32_t> ShapedIds(const Font& font, const std::string& text) {
    std::vector<uint32_t> out;
    for (const ShapedGlyph& g : font.Shape(text)) out.push_back(g.glyph);
    return out;
}

class TextShapingTest : public UITest {};

TEST_F(TextShapingTest, ArabicIsJoinedAndOrderedRightToLeftWithNumbersLeftToRight) {
    const Font& font = Font::Default();
    ASSERT_TRUE(font.valid());
    struct Case {
        const char* text;
        std::vector<uint32_t> screenOrder;  // left to right on screen
    };
    const Case cases[] = {
        // "marhaba": meem initial, reh final, hah initial, beh medial, alef final; read from the right.
        {"\u0645\u0631\u062D\u0628\u0627", {0xFE8E, 0xFE92, 0xFEA3, 0xFEAE, 0xFEE3}},
        // A lone letter keeps its own (isolated) glyph; the number after it stands to its left, 1 before 2.
        {"\u0628 12", {'1', '2', ' ', 0x0628}},
        // Latin stays as it is.
        {"Play", {'P', 'l', 'a', 'y'}},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> expected = GlyphsOf(font, c.screenOrder);
        for (uint32_t g : expected) ASSERT_NE(g, 0u) << c.text << ": the font lacks a presentation form";
        EXPECT_EQ(ShapedIds(font, c.text), expected) << c.text;
    }
    EXPECT_EQ(Font::DirectionOf("\u0645\u0631\u062D\u0628\u0627"), TextDirection::RightToLeft);
    EXPECT_EQ(Font::DirectionOf("12 \u0628"), TextDirection::RightToLeft);
    EXPECT_EQ(Font::DirectionOf("Play"), TextDirection::LeftToRight);
}

// The label draws exactly the shaper's glyphs, left to right on screen, and measures their advances.
TEST_F(TextShapingTest, ALabelDrawsTheShapedGlyphsInScreenOrder) {
    RectTransform* rt = Add("Label", canvasObject, {600, 100});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = 40;
    label->text = "\u0645\u0631\u062D\u0628\u0627";
    Font& font = label->font();
    const std::vector<ShapedGlyph>& shaped = font.Shape(label->text);
    ASSERT_EQ(shaped.size(), 5u);

    std::vector<UIQuad> quads;
    label->Populate(quads);
    ASSERT_EQ(quads.size(), shaped.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        const Font::Glyph& g = font.GetGlyphById(shaped[i].glyph, 40);
        EXPECT_EQ(quads[i].uv, g.uv) << "glyph " << i;
        if (i > 0) {
            EXPECT_GT(quads[i].corners[0].x, quads[i - 1].corners[0].x) << "glyph " << i;
        }
    }
    float width = 0.0f;
    for (const ShapedGlyph& g : shaped) width += g.advance * font.UnitScale(40);
    EXPECT_FLOAT_EQ(font.MeasureWidth(label->text, 40), width);
    EXPECT_EQ(label->preferredWidth(), std::ceil(width));
}

TEST_F(TextShapingTest, JapaneseDrawsFromTheFontItNames) {
    RectTransform* rt = Add("Label", canvasObject, {600, 100});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = 40;
    label->fontPath = kCjkFont;
    label->text = "\u3053\u3093\u306B\u3061\u306F";  // konnichiwa
    Font& font = label->font();
    ASSERT_TRUE(font.valid()) << kCjkFont;
    EXPECT_EQ(ShapedIds(font, label->text), GlyphsOf(font, Font::DecodeUtf8(label->text)));
    std::vector<UIQuad> quads;
    label->Populate(quads);
    EXPECT_EQ(quads.size(), 5u);
    EXPECT_GT(label->preferredWidth(), 4 * 40 * 0.8f);
}

// The CJK font has no Latin digits: a number put into a Japanese text ("Play time: 20 min") is drawn from
// the default font, beside its neighbours, instead of as missing-glyph boxes.
TEST_F(TextShapingTest, CharactersTheFontLacksComeFromTheDefaultFont) {
    RectTransform* rt = Add("Label", canvasObject, {900, 100});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = 40;
    label->fontPath = kCjkFont;
    label->text = "\u3042\u305D\u3076\uFF1A20\u3075\u3093";  // asobu: 20 fun
    Font& font = label->font();
    ASSERT_TRUE(font.valid()) << kCjkFont;
    ASSERT_EQ(font.GlyphIndex('2'), 0u) << "the test needs a font without Latin digits";
    ASSERT_EQ(font.fallback(), &Font::Default());

    const std::vector<ShapedGlyph>& shaped = font.Shape(label->text);
    const std::vector<uint32_t> codepoints = Font::DecodeUtf8(label->text);
    ASSERT_EQ(shaped.size(), codepoints.size());
    for (size_t i = 0; i < shaped.size(); ++i) {
        const bool digit = codepoints[i] == '2' || codepoints[i] == '0';
        const Font& from = digit ? Font::Default() : font;
        EXPECT_EQ(shaped[i].fallback, digit) << "glyph " << i;
        EXPECT_EQ(shaped[i].glyph, from.GlyphIndex(codepoints[i])) << "glyph " << i;
        EXPECT_NE(shaped[i].glyph, 0u) << "glyph " << i;
        // Advances are in the label font's units whichever font drew the glyph.
        EXPECT_NEAR(shaped[i].advance * font.UnitScale(40), from.Advance(codepoints[i], 40), 1.0f) << i;
    }

    std::vector<UIQuad> quads;
    label->Populate(quads);
    ASSERT_EQ(quads.size(), codepoints.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        const Font& from = shaped[i].fallback ? Font::Default() : font;
        EXPECT_EQ(quads[i].texture, const_cast<Font&>(from).Atlas(40)) << "glyph " << i;
        if (i > 0) {
            EXPECT_GT(quads[i].corners[0].x, quads[i - 1].corners[0].x) << "glyph " << i;
        }
    }
    // The default font itself has nothing to fall back to.
    EXPECT_EQ(Font::Default().fallback(), nullptr);
}

}  // namespace
