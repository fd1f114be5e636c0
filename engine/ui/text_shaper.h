// TextShaper: one line of text turned into the glyphs a font draws for it, in the order they appear on
// screen (private to the UI module; Font owns one per font file).
//
// FriBidi splits the line into runs of one direction (Unicode bidirectional algorithm, with the base
// direction given or taken from the first strong character) and orders the runs for display; HarfBuzz
// shapes each run with the font's own tables: Arabic letters take their joined forms, marks sit on their
// letters, pairs are kerned, mirrored brackets turn in right-to-left runs. Positions are in font units.
// Characters the font has no glyph for are shaped with the fallback shaper, when one is set, and their
// positions converted into this font's units: a CJK font without Latin digits still shows "20".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/font.h"

struct hb_face_t;
struct hb_font_t;

namespace Engine {

class TextShaper {
public:
    // `data` must outlive the shaper (the font's bytes).
    TextShaper(const uint8_t* data, size_t size);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    std::vector<ShapedGlyph> Shape(const std::vector<uint32_t>& codepoints, TextDirection base) const;
    // `fallback` must outlive the shaper; `toOwnUnits` turns its font units into this font's.
    void SetFallback(const TextShaper* fallback, float toOwnUnits);
    // Right to left when the first strong character is (Arabic, Hebrew); left to right otherwise.
    static TextDirection ParagraphDirection(const std::vector<uint32_t>& codepoints);

private:
    bool Has(uint32_t codepoint) const;
    void ShapeSegment(const std::vector<uint32_t>& text, int start, int length, bool rightToLeft,
                      std::vector<ShapedGlyph>& out) const;

    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    const TextShaper* fallback_ = nullptr;
    float fallbackScale_ = 1.0f;
};

}  // namespace Engine
