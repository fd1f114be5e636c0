/*
 * Turns one line of code points into glyphs in display order, with advances and offsets in this
 * font's units. VisualRuns uses FriBidi to cut the line into runs of one direction and order them;
 * Shape cuts each run again by the font that has its characters, and ShapeSegment has HarfBuzz
 * shape each piece. Order is settled at three levels that must agree: runs within the line, pieces
 * within a run, and glyphs within a piece.
 */
#include "engine/ui/text_shaper.h"

#include <fribidi.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>

namespace Engine {

namespace {

// A stretch of the logical text at one embedding level; an odd level reads right to left.
struct Run {
    int start = 0, length = 0;
    FriBidiLevel level = 0;
};

// Any other direction becomes neutral, which leaves FriBidi to find the base direction from the
// text and write it back to par.
FriBidiParType ParTypeOf(TextDirection d) {
    return d == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
           : d == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                             : FRIBIDI_PAR_ON;
}

// Embedding levels of one line (rules up to L1), and its runs in display order (rule L2).
std::vector<Run> VisualRuns(const std::vector<uint32_t>& text, TextDirection base) {
    const int n = static_cast<int>(text.size());
    const auto* str = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    fribidi_get_bidi_types(str, n, types.data());
    fribidi_get_bracket_types(str, n, types.data(), brackets.data());
    FriBidiParType par = ParTypeOf(base);
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &par, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});  // out of memory: plain left to right
    // L1: spaces at the end of the line take the paragraph's level (they stay at its end).
    const FriBidiLevel parLevel = FRIBIDI_DIR_TO_LEVEL(par);
    // The walk stops at the first character that is not a space or formatting mark, so spaces
    // inside the line keep their levels.
    for (int i = n - 1; i >= 0 && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[static_cast<size_t>(i)]); --i)
        levels[static_cast<size_t>(i)] = parLevel;

    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) {
        const FriBidiLevel l = levels[static_cast<size_t>(i)];
        if (runs.empty() || runs.back().level != l)
            runs.push_back({i, 1, l});
        else
            ++runs.back().length;
    }
    // With no odd level, lowestOdd stays at 127, above highest, and the reordering loop does not
    // run at all.
    FriBidiLevel highest = 0, lowestOdd = 127;
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // From the highest level down, each unbroken stretch at or above the level is reversed. Runs
    // A, B, C at levels 1, 2, 1: level 2 turns B alone, level 1 turns all three, giving C, B, A.
    // Only whole runs move; the glyphs inside them are ordered by ShapeSegment.
    for (int level = highest; level >= lowestOdd; --level)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    return runs;
}

}  // namespace

TextShaper::TextShaper(const uint8_t* data, size_t size) {
    // The font bytes are not copied, so data must stay alive and unchanged as long as this shaper
    // does.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face_ = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, so the local one can go.
    hb_blob_destroy(blob);
    font_ = hb_font_create(face_);
    hb_ot_font_set_funcs(font_);  // positions in font units: the font's scale stays its units per em
}

TextShaper::~TextShaper() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
}

TextDirection TextShaper::ParagraphDirection(const std::vector<uint32_t>& text) {
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()), static_cast<int>(text.size()),
                           types.data());
    // Text with no strong letter, such as "123" or an empty line, counts as left to right.
    return fribidi_get_par_direction(types.data(), static_cast<int>(types.size())) == FRIBIDI_PAR_RTL
               ? TextDirection::RightToLeft
               : TextDirection::LeftToRight;
}

// Only the pointer is kept, so the fallback must outlive its use here. toOwnUnits multiplies its
// advances and offsets: from 1000 units per em to 2048 the factor is 2.048, and an advance of 500
// becomes 1024.
void TextShaper::SetFallback(const TextShaper* fallback, float toOwnUnits) {
    fallback_ = fallback == this ? nullptr : fallback;
    fallbackScale_ = toOwnUnits;
}

bool TextShaper::Has(uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_, codepoint, &glyph) != 0;
}

void TextShaper::ShapeSegment(const std::vector<uint32_t>& text, int start, int length, bool rightToLeft,
                              std::vector<ShapedGlyph>& out) const {
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole line is the context: a letter joins across the edge of its run.
    hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                        length);
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is still unset, here script and language, so the direction from the bidi
    // levels stands.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font_, buffer, nullptr, 0);
    unsigned count = 0;
    // After shaping, the codepoint field holds a glyph id, and count can differ from length
    // because letters may merge into one glyph or split into several.
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // A right-to-left buffer comes back in display order already.
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint,
                       static_cast<float>(pos[i].x_advance),
                       {static_cast<float>(pos[i].x_offset), static_cast<float>(pos[i].y_offset)}});
    hb_buffer_destroy(buffer);
}

std::vector<ShapedGlyph> TextShaper::Shape(const std::vector<uint32_t>& text, TextDirection base) const {
    std::vector<ShapedGlyph> out;
    if (text.empty()) return out;
    for (const Run& run : VisualRuns(text, base)) {
        const bool rtl = run.level % 2 != 0;
        // Pieces of the run by the font that draws them, in logical order; a character neither font has
        // stays with this one (its missing-glyph box).
        struct Piece {
            int start, length;
            bool fallback;
        };
        std::vector<Piece> pieces;
        for (int i = run.start; i < run.start + run.length; ++i) {
            const uint32_t cp = text[static_cast<size_t>(i)];
            // Only the direct fallback is asked; a fallback of its own plays no part.
            const bool useFallback = fallback_ && !Has(cp) && fallback_->Has(cp);
            if (pieces.empty() || pieces.back().fallback != useFallback)
                pieces.push_back({i, 1, useFallback});
            else
                ++pieces.back().length;
        }
        // Each piece's glyphs come out in display order, but the pieces were gathered in logical
        // order. In a right-to-left run with pieces P1, P2, P3, the last must be drawn leftmost,
        // so it goes out first.
        if (rtl) std::reverse(pieces.begin(), pieces.end());
        for (const Piece& piece : pieces) {
            const size_t first = out.size();
            (piece.fallback ? *fallback_ : *this).ShapeSegment(text, piece.start, piece.length, rtl, out);
            if (!piece.fallback) continue;
            // Starts at first so that only this piece's glyphs are flagged and scaled, each once.
            for (size_t i = first; i < out.size(); ++i) {
                out[i].fallback = true;
                out[i].advance *= fallbackScale_;
                out[i].offset = out[i].offset * fallbackScale_;
            }
        }
    }
    return out;
}

}  // namespace Engine
