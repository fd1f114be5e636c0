// Font: TrueType glyph metrics and a glyph atlas (stb_truetype).
//
// Fonts are shared per file: Font::Get(path) loads once; Font::Default() is DejaVu Sans
// ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"). Metrics scale linearly with the pixel size, so
// measurement is exact without rasterising. Glyphs are rasterised on first use into an alpha atlas
// texture (one per font and pixel size) when something draws them.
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

class Font {
public:
    struct Glyph {
        Vec4 uv;      // atlas rectangle
        Vec2 offset;  // bottom-left of the bitmap relative to the pen on the baseline, pixels
        Vec2 size;    // bitmap size in pixels
        float advance = 0.0f;
    };

    static Font& Default();
    // nullptr (with an error logged once) when the file cannot be read or parsed.
    static Font* Get(const std::string& path);
    static const char* kDefaultPath;

    bool valid() const { return !data_.empty(); }
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative
    float LineHeight(float pixelSize) const;
    float Advance(uint32_t codepoint, float pixelSize) const;
    float Kerning(uint32_t a, uint32_t b, float pixelSize) const;
    float MeasureWidth(std::string_view utf8, float pixelSize) const;

    // The glyph at an integer pixel size, rasterised into that size's atlas if needed.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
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
};

}  // namespace Engine
