/*
 * Breaks a label's text into lines and turns them into textured quads. LaidOutLines splits the
 * text at newlines and wraps each paragraph to the rectangle's width; Lines, preferredHeight and
 * Populate all start from it, so measuring and drawing agree on the breaks. Each call lays the
 * text out again from the current fields and rectangle, so the width has to be settled before the
 * height is asked for.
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

// Starts with one entry, so empty text gives one empty line and "a\n" gives two; dropping the
// carriage return makes CRLF break only once.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

// Greedy word wrap on the text as written (logical order); each line is shaped and ordered for display
// only when drawn. A word longer than the width is broken between characters.
void WrapLine(const Font& font, float px, const std::string& line, TextDirection dir, float width,
              std::vector<TextLine>& out) {
    // LaidOutLines passes width 0 to turn wrapping off.
    if (width <= 0.0f || font.MeasureWidth(line, px, dir) <= width) {
        out.push_back({line, dir});
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(i, end - i);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (font.MeasureWidth(candidate, px, dir) <= width) {
            current = candidate;
        } else {
            if (!current.empty()) out.push_back({current, dir});
            current.clear();
            // A word too wide even for a line of its own is cut piece by piece. The cut never
            // drops below 1, so each round shortens the word and the loop ends however narrow the
            // rectangle is.
            while (!word.empty() && font.MeasureWidth(word, px, dir) > width) {
                size_t cut = word.size();
                while (cut > 1 && font.MeasureWidth(word.substr(0, cut), px, dir) > width) --cut;
                while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                    --cut;  // keep UTF-8 whole
                out.push_back({word.substr(0, cut), dir});
                word = word.substr(cut);
            }
            current = word;
        }
        i = end + 1;
    }
    out.push_back({current, dir});
}

}  // namespace

Font& Text::font() const {
    if (!fontPath.empty())
        if (Font* f = Font::Get(fontPath)) return *f;
    return Font::Default();
}

std::vector<TextLine> Text::LaidOutLines() const {
    std::vector<TextLine> out;
    RectTransform* rt = rectTransform();
    float width = horizontalOverflow == Overflow::Wrap && rt ? rt->rect().width : 0.0f;
    // Each paragraph keeps one direction over all its wrapped lines.
    for (const std::string& line : SplitLines(text))
        WrapLine(font(), static_cast<float>(fontSize), line, Font::DirectionOf(line), width, out);
    return out;
}

std::vector<std::string> Text::Lines() const {
    std::vector<std::string> out;
    for (TextLine& line : LaidOutLines()) out.push_back(std::move(line.text));
    return out;
}

float Text::preferredWidth() const {
    float w = 0.0f;
    for (const std::string& line : SplitLines(text))
        w = std::max(w, font().MeasureWidth(line, static_cast<float>(fontSize), Font::DirectionOf(line)));
    // Rounded up so that a rectangle set to this width is not narrower than the longest line,
    // which WrapLine then leaves whole.
    return std::ceil(w);
}

float Text::preferredHeight() const {
    // Without this, empty text would count as the one empty line SplitLines gives it.
    if (text.empty()) return 0.0f;
    const float px = static_cast<float>(fontSize);
    return std::ceil(static_cast<float>(LaidOutLines().size()) * font().LineHeight(px) * lineSpacing);
}

void Text::Populate(std::vector<UIQuad>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty() || fontSize <= 0) return;
    Font& f = font();
    if (!f.valid()) return;
    Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // Glyph images are requested at screen size and scaled back to UI units: fontSize 14 at scale
    // 1.5 gives pixelSize 21 and toUnits 14/21, so an image 12 pixels wide covers 8 units.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    const float px = static_cast<float>(fontSize);
    const float toUnits = px / static_cast<float>(pixelSize);
    const Rect r = rt->rect();
    const std::vector<TextLine> lines = LaidOutLines();
    const float lineHeight = f.LineHeight(px) * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    const int a = static_cast<int>(alignment);
    int column = a % 3;     // 0 left, 1 centre, 2 right
    const int row = a / 3;  // 0 upper, 1 middle, 2 lower
    // In a subtree laid out right to left, "left" is the side where lines start: the right.
    if (rt->isMirrored()) column = 2 - column;
    const float units = f.UnitScale(px);

    // Upper edge of the text block, with y growing upwards: for a rectangle from -50 to 50 and a
    // total of 40 it is 50, 20 or -10 for upper, middle and lower.
    float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + total * 0.5f : r.YMin() + total;
    const size_t first = out.size();
    std::vector<Font*> drawnFrom;  // per quad: the font whose atlas holds its glyph
    const Rgba tint = EffectiveColor();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<ShapedGlyph>& glyphs = f.Shape(lines[i].text, lines[i].direction);
        float width = 0.0f;
        for (const ShapedGlyph& sg : glyphs) width += sg.advance * units;
        float x = column == 0 ? r.XMin() : column == 1 ? r.Center().x - width * 0.5f : r.XMax() - width;
        const float baseline = top - f.Ascent(px) - lineHeight * static_cast<float>(i);
        for (const ShapedGlyph& sg : glyphs) {
            // A fallback glyph's id is valid only in the fallback font, but its advance and offset
            // already come in this font's units, so the same factor serves both.
            Font& from = sg.fallback && f.fallback() ? *f.fallback() : f;
            const Font::Glyph& g = from.GetGlyphById(sg.glyph, pixelSize);
            if (g.size.x > 0 && g.size.y > 0) {
                Vec2 lo{x + sg.offset.x * units + g.offset.x * toUnits,
                        baseline + sg.offset.y * units + g.offset.y * toUnits};
                EmitRect(out, lo, lo + g.size * toUnits, g.uv, nullptr, tint, true);
                drawnFrom.resize(out.size() - first, &from);
            }
            x += sg.advance * units;
        }
    }
    // Textures are filled in only after the last GetGlyphById call, so every quad gets the atlas
    // as it stands once all glyphs of the label have been requested. Quads before first were there
    // already and stay untouched.
    for (size_t i = first; i < out.size(); ++i) out[i].texture = drawnFrom[i - first]->Atlas(pixelSize);
}

}  // namespace Engine
