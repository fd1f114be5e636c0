/*
 * Breaks a string into lines, measures them and turns them into one textured quad per visible
 * glyph. Lines splits at newlines and wraps to the rectangle; preferredHeight and Populate both
 * use it, so measured and drawn text break at the same places. Layout runs in UI units, while
 * glyph images are fetched at the canvas's pixel size and scaled back.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(Text) {}

namespace {

std::vector<std::string> SplitLines(const std::string& s) {
    // Starts with one line, so an empty string gives one empty line and "a\n" gives two. Dropping
    // '\r' makes Windows line ends work too.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

// Greedy word wrap; a word longer than the width is broken between characters.
void WrapLine(const Font& font, float px, const std::string& line, float width,
              std::vector<std::string>& out) {
    // A width of 0 or less means no wrapping; Lines passes 0 for that.
    if (width <= 0.0f || font.MeasureWidth(line, px) <= width) {
        out.push_back(line);
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(i, end - i);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (font.MeasureWidth(candidate, px) <= width) {
            current = candidate;
        } else {
            if (!current.empty()) out.push_back(current);
            current.clear();
            while (!word.empty() && font.MeasureWidth(word, px) > width) {
                // Cuts back byte by byte until the piece fits, but takes at least one byte so that
                // the loop moves on even in a very narrow rectangle.
                size_t cut = word.size();
                while (cut > 1 && font.MeasureWidth(word.substr(0, cut), px) > width) --cut;
                while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                    --cut;  // keep UTF-8 whole
                out.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            // What is left of a broken word starts the next line, and following words may join it.
            current = word;
        }
        i = end + 1;
    }
    out.push_back(current);
}

}  // namespace

Font& Text::font() const {
    if (!fontPath.empty())
        if (Font* f = Font::Get(fontPath)) return *f;
    return Font::Default();
}

std::vector<std::string> Text::Lines() const {
    std::vector<std::string> out;
    RectTransform* rt = rectTransform();
    float width = horizontalOverflow == Overflow::Wrap && rt ? rt->rect().width : 0.0f;
    for (const std::string& line : SplitLines(text))
        WrapLine(font(), static_cast<float>(fontSize), line, width, out);
    return out;
}

float Text::preferredWidth() const {
    float w = 0.0f;
    for (const std::string& line : SplitLines(text))
        w = std::max(w, font().MeasureWidth(line, static_cast<float>(fontSize)));
    // Rounded up so that a rectangle of this width does not wrap the longest line.
    return std::ceil(w);
}

float Text::preferredHeight() const {
    if (text.empty()) return 0.0f;
    const float px = static_cast<float>(fontSize);
    return std::ceil(static_cast<float>(Lines().size()) * font().LineHeight(px) * lineSpacing);
}

void Text::Populate(std::vector<UIQuad>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty() || fontSize <= 0) return;
    Font& f = font();
    if (!f.valid()) return;
    Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // Glyphs are fetched at their size on screen to stay sharp: fontSize 14 at scale 1.5 gives 21
    // pixels. toUnits is then 14 / 21, so a glyph 12 pixels wide covers 8 units.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    const float px = static_cast<float>(fontSize);
    const float toUnits = px / static_cast<float>(pixelSize);
    const Rect r = rt->rect();
    const std::vector<std::string> lines = Lines();
    const float lineHeight = f.LineHeight(px) * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, giving column 1
    // and row 2.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower

    // Top edge of the whole block, with y pointing up. In a rectangle from 0 to 100, three lines
    // of 20 start at 100, 80 or 60 for upper, middle and lower.
    float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + total * 0.5f : r.YMin() + total;
    const size_t first = out.size();
    const Rgba tint = EffectiveColor();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = f.MeasureWidth(lines[i], px);
        float x = column == 0 ? r.XMin() : column == 1 ? r.Center().x - width * 0.5f : r.XMax() - width;
        const float baseline = top - f.Ascent(px) - lineHeight * static_cast<float>(i);
        // 0 marks the start of a line, where there is no pair to kern.
        uint32_t prev = 0;
        for (uint32_t cp : Font::DecodeUtf8(lines[i])) {
            if (prev) x += f.Kerning(prev, cp, px);
            const Font::Glyph& g = f.GetGlyph(cp, pixelSize);
            if (g.size.x > 0 && g.size.y > 0) {
                Vec2 lo{x + g.offset.x * toUnits, baseline + g.offset.y * toUnits};
                EmitRect(out, lo, lo + g.size * toUnits, g.uv, nullptr, tint, true);
            }
            x += f.Advance(cp, px);
            prev = cp;
        }
    }
    // The quads get their atlas after the last GetGlyph call. Starting at first leaves quads that
    // were already in out untouched.
    Texture2D* atlas = f.Atlas(pixelSize);
    for (size_t i = first; i < out.size(); ++i) out[i].texture = atlas;
}

}  // namespace Engine
