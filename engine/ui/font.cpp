/*
 * Loads TrueType files, shapes lines of text through TextShaper and rasterises glyphs with
 * stb_truetype into one atlas per pixel size. Get loads the file and links the font to the default
 * one as its fallback; nothing else here fills a font. Shape returns glyphs in font units, which
 * UnitScale turns into pixels. GetGlyphById packs bitmaps into a CPU copy of the atlas and marks
 * it dirty, and Atlas uploads that copy, so a new glyph reaches the texture at the next Atlas
 * call.
 */
#include "engine/ui/font.h"

#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/data_file.h"
#include "engine/render/texture.h"
#include "engine/ui/text_shaper.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine {

const char* Font::kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {
constexpr int kAtlasSize = 512;
constexpr int kPadding = 1;
constexpr size_t kShapedLines = 4096;
}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    struct Atlas {
        Ref<Texture2D> texture;  // an in-memory resource; remade if it was released
        std::vector<Rgba8> pixels;
        // Glyphs are packed in rows: the pen moves along the current row, and rowHeight, its
        // tallest glyph, decides how far up the next row starts.
        int penX = kPadding, penY = kPadding, rowHeight = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;  // by glyph index
        bool dirty = false;
    };
    // Map nodes stay where they are, so adding a size does not invalidate references to glyphs of
    // another.
    std::map<int, Atlas> atlases;
    // Shaped lines by direction and text; dropped whole when it grows past kShapedLines (text that
    // changes every frame, a counter, must not grow it without end).
    std::unordered_map<std::string, std::vector<ShapedGlyph>> shaped;
    float Scale(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::Load(const std::string& path) {
    DataFileRead file = ReadDataFile(path, DataFileLimit::kFont);
    if (!file || file.bytes.empty()) return false;
    std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());
    int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, bytes.data(), offset)) return false;
    // Set only after parsing has succeeded, because valid() tests just this vector: a failed load
    // leaves the font invalid.
    data_ = std::move(bytes);
    impl_->info.data = data_.data();  // the vector's buffer moved with it
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    shaper_ = std::make_unique<TextShaper>(data_.data(), data_.size());
    return true;
}

Font* Font::Get(const std::string& path) {
    // The default font is loaded first, outside the lock: every other font falls back to it.
    Font* fallback = path == kDefaultPath ? nullptr : &Default();
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    // Default() above re-enters Get and takes this same non-recursive mutex, so locking before
    // that call would deadlock.
    std::lock_guard lock(mutex);
    auto it = fonts.find(path);
    if (it == fonts.end()) {
        auto font = std::make_unique<Font>();
        if (!font->Load(path)) {
            Log::Error("Font could not be loaded: " + path);
            // The null entry is stored too, so a bad path is neither read nor logged again.
            font.reset();
        } else if (fallback && fallback->valid()) {
            // The ratio passed below converts the fallback's units to this font's. With scales of
            // 0.0005 and 0.001 it is 0.5, so 2000 fallback units equal 1000 here.
            font->fallback_ = fallback;
            font->shaper_->SetFallback(fallback->shaper_.get(),
                                       fallback->UnitScale(1.0f) / font->UnitScale(1.0f));
        }
        it = fonts.emplace(path, std::move(font)).first;
    }
    return it->second.get();
}

Font& Font::Default() {
    static Font empty;  // when even the default font is missing: measures zero, draws nothing
    // For kDefaultPath, Get does not call Default(), which ends the recursion between the two.
    Font* f = Get(kDefaultPath);
    return f ? *f : empty;
}

float Font::Ascent(float px) const {
    return valid() ? impl_->ascent * impl_->Scale(px) : 0.0f;
}
float Font::Descent(float px) const {
    return valid() ? impl_->descent * impl_->Scale(px) : 0.0f;
}
float Font::LineHeight(float px) const {
    // Descent is negative, so subtracting it adds its depth. With 900, -200 and a gap of 110 at 22
    // px, the scale is 22 / 1100 = 0.02 and the line height 1210 * 0.02 = 24.2.
    return valid() ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px) : 0.0f;
}

// Reads this font's own metrics without the shaper, so neither kerning nor the fallback counts
// here.
float Font::Advance(uint32_t cp, float px) const {
    if (!valid()) return 0.0f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
    return adv * impl_->Scale(px);
}

float Font::Kerning(uint32_t a, uint32_t b, float px) const {
    if (!valid()) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
           impl_->Scale(px);
}

float Font::UnitScale(float px) const {
    return valid() ? impl_->Scale(px) : 0.0f;
}

// Sums in font units and scales once, so one cached line serves every pixel size.
float Font::MeasureWidth(std::string_view utf8, float px, TextDirection base) const {
    float units = 0.0f;
    for (const ShapedGlyph& g : Shape(utf8, base)) units += g.advance;
    return units * UnitScale(px);
}

// The returned reference points into the cache and lasts until the cache is cleared, which a later
// call with a new line can do. Copy the glyphs to keep them longer.
const std::vector<ShapedGlyph>& Font::Shape(std::string_view utf8, TextDirection base) const {
    static const std::vector<ShapedGlyph> kNone;
    if (!valid() || utf8.empty()) return kNone;
    // The base direction is part of the key because it can change the glyph order: "abc" with
    // RightToLeft is stored as "2abc".
    std::string key(1, static_cast<char>('0' + static_cast<int>(base)));
    key += utf8;
    auto& cache = impl_->shaped;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= kShapedLines) cache.clear();
    return cache.emplace(std::move(key), shaper_->Shape(DecodeUtf8(utf8), base)).first->second;
}

TextDirection Font::DirectionOf(std::string_view utf8) {
    return TextShaper::ParagraphDirection(DecodeUtf8(utf8));
}

uint32_t Font::GlyphIndex(uint32_t cp) const {
    return valid() ? static_cast<uint32_t>(stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp))) : 0u;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int px) {
    return GetGlyphById(GlyphIndex(cp), px);
}

// Each result is cached, even one without a bitmap (a space, an oversized glyph, a full atlas).
// Such a glyph keeps its advance but has zero size, and is not tried again.
const Font::Glyph& Font::GetGlyphById(uint32_t id, int px) {
    Impl::Atlas& a = impl_->atlases[px];
    if (auto it = a.glyphs.find(id); it != a.glyphs.end()) return it->second;
    // Transparent white: only alpha is written later, so bilinear filtering at glyph edges does
    // not blend in a dark colour.
    if (a.pixels.empty()) a.pixels.assign(kAtlasSize * kAtlasSize, Rgba8{255, 255, 255, 0});
    Glyph g;
    if (valid()) {
        const int glyph = static_cast<int>(id);
        float scale = impl_->Scale(static_cast<float>(px));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
        g.advance = adv * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0 && w < kAtlasSize - 2 * kPadding && h < kAtlasSize - 2 * kPadding) {
            // Starts a new row when the glyph and its padding would cross the right edge: at penX
            // 500 a width of 20 gives 521 > 512.
            if (a.penX + w + kPadding > kAtlasSize) {
                a.penX = kPadding;
                a.penY += a.rowHeight + kPadding;
                a.rowHeight = 0;
            }
            if (a.penY + h + kPadding <= kAtlasSize) {
                std::vector<unsigned char> bmp(static_cast<size_t>(w * h));
                stbtt_MakeGlyphBitmap(&impl_->info, bmp.data(), w, h, w, scale, scale, glyph);
                // Atlas rows are stored bottom row first, like every texture; the bitmap is top row first.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Flips the rows: for h = 3, bitmap row 0 goes to penY + 2 and row 2 to
                        // penY.
                        int ay = a.penY + (h - 1 - y);
                        a.pixels[static_cast<size_t>(ay * kAtlasSize + a.penX + x)].a =
                            bmp[static_cast<size_t>(y * w + x)];
                    }
                const float s = 1.0f / kAtlasSize;
                g.uv = {a.penX * s, a.penY * s, (a.penX + w) * s, (a.penY + h) * s};
                // stb's box has y pointing down from the baseline, so the bottom edge is negated:
                // a descender with y1 = 4 gives an offset of -4.
                g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
                g.size = {static_cast<float>(w), static_cast<float>(h)};
                a.penX += w + kPadding;
                a.rowHeight = std::max(a.rowHeight, h);
                a.dirty = true;
            } else {
                Log::Warning("Glyph atlas full at size " + std::to_string(px));
            }
        }
    }
    return a.glyphs.emplace(id, g).first->second;
}

Texture2D* Font::Atlas(int px) {
    auto it = impl_->atlases.find(px);
    if (it == impl_->atlases.end() || it->second.pixels.empty()) return nullptr;
    Impl::Atlas& a = it->second;
    // The pixels stay in memory, so a released texture can be rebuilt without rasterising; setting
    // dirty forces the full upload.
    if (!a.texture) {
        a.texture = Resources::CreateInMemory<Texture2D>();
        a.texture->Reinitialize(kAtlasSize, kAtlasSize);
        a.texture->SetName("Font atlas " + std::to_string(px));
        a.texture->filterMode = FilterMode::Bilinear;
        a.texture->wrapMode = TextureWrapMode::Clamp;
        a.dirty = true;
    }
    if (a.dirty) {
        a.texture->SetPixels32(a.pixels);
        a.texture->Apply();
        a.dirty = false;
    }
    return a.texture.Get();
}

std::vector<uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation or invalid byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);  // malformed: replacement character, skip one byte
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte adds six. For C3 A9, C3 & 1F
        // = 3, then (3 << 6) | 29 = E9 (hex).
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping only the lead byte lets the next one be decoded on its own: C3 followed by
            // 'A' gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace Engine
