// Font: TrueType glyph metrics and a glyph atlas (stb_truetype).
//
// Fonts are shared per file: Font::Get(path) loads once; Font::Default() is DejaVu Sans
// ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"). Metrics scale linearly with the pixel size, so
// measurement is exact without rasterising. Glyphs are rasterised on first use into an alpha atlas
// texture (one per font and pixel size) when something draws them.
//
// Text is shaped, never drawn letter by letter: Shape(line) gives the glyphs of one line in the order they
// appear on screen, left to right, whatever the directions inside it (Arabic letters joined and right to
// left, a number inside Arabic left to right, kerning and marks applied):
//
//     float x = left;
//     for (const ShapedGlyph& g : font.Shape("مرحبا")) {
//         const Font::Glyph& bitmap = font.GetGlyphById(g.glyph, 32);  // draw it at x + g.offset
//         x += g.advance * font.UnitScale(32);
//     }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"

namespace Engine {

class Texture2D;
class TextShaper;

// The base direction of a paragraph: Auto takes it from its first strong character (left to right when
// it has none).
enum class TextDirection { Auto, LeftToRight, RightToLeft };

// One glyph of a shaped line, in font units (UnitScale turns them into pixels).
struct ShapedGlyph {
    uint32_t glyph = 0;  // the font's glyph index (0: the missing-glyph box)
    float advance = 0.0f;
    Vec2 offset;  // from the pen, y up
    // Drawn from Font::fallback(): this font has no glyph for the character. Advance and offset are
    // still in this font's units; `glyph` is the fallback's index.
    bool fallback = false;
};

class Font {
public:
    struct Glyph {
        Vec4 uv;      // atlas rectangle
        Vec2 offset;  // bottom-left of the bitmap relative to the pen on the baseline, pixels
        Vec2 size;    // bitmap size in pixels
        float advance = 0.0f;
    };

    static Font& Default();
    // The font that draws the characters this one lacks: the default font for every other font, none
    // for the default itself (nullptr).
    const Font* fallback() const { return fallback_; }
    Font* fallback() { return fallback_; }
    // nullptr (with an error logged once) when the file cannot be read or parsed.
    static Font* Get(const std::string& path);
    static const char* kDefaultPath;

    bool valid() const { return !data_.empty(); }
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative
    float LineHeight(float pixelSize) const;
    float Advance(uint32_t codepoint, float pixelSize) const;
    float Kerning(uint32_t a, uint32_t b, float pixelSize) const;
    // The width of the shaped line.
    float MeasureWidth(std::string_view utf8, float pixelSize,
                       TextDirection base = TextDirection::Auto) const;
    // Pixels per font unit at that size.
    float UnitScale(float pixelSize) const;

    // One line shaped and in display order (kept: labels ask for the same lines every frame). Empty for an
    // invalid font.
    const std::vector<ShapedGlyph>& Shape(std::string_view utf8,
                                          TextDirection base = TextDirection::Auto) const;
    static TextDirection DirectionOf(std::string_view utf8);
    uint32_t GlyphIndex(uint32_t codepoint) const;

    // The glyph at an integer pixel size, rasterised into that size's atlas if needed.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    const Glyph& GetGlyphById(uint32_t glyph, int pixelSize);
    // The atlas of that size (alpha in every channel; white RGB); nullptr before any glyph was drawn.
    Texture2D* Atlas(int pixelSize);

    static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    bool Load(const std::string& path);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> data_;
    std::unique_ptr<TextShaper> shaper_;
    Font* fallback_ = nullptr;
};

}  // namespace Engine
