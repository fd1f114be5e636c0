// Text: a label drawn with a TrueType font (DejaVu Sans unless another font file is set).
//
//     auto* label = go->AddComponent<Text>();
//     label->text = "Play";  label->fontSize = 32;  label->alignment = TextAnchor::MiddleCenter;
//     float w = label->preferredWidth();   // width of the longest line, unwrapped, in UI units
//
// Lines break at "\n"; with horizontalOverflow Wrap they also break between words to fit the rectangle.
// preferredHeight() is the height of the text wrapped at the current width. Measurement needs no GL, so
// self-sizing layouts work headless. Glyphs outside the font draw as its missing-glyph box.
//
// Every line is shaped (Font::Shape): Arabic is joined and runs right to left, a paragraph takes its
// direction from its first strong letter and keeps it over its wrapped lines. Inside a subtree laid out
// right to left (LayoutMirror) the horizontal alignment turns too: a left-aligned label starts at the right.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace Engine {

class Font;
enum class TextDirection;

// One laid-out line: its text as written and its paragraph's direction.
struct TextLine {
    std::string text;
    TextDirection direction;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    ENGINE_OBJECT(Text, Graphic)
public:
    enum class Overflow { Wrap, Overflow };

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    Overflow horizontalOverflow = Overflow::Wrap;
    std::string fontPath;  // empty: the default font

    Text() { color = Rgba{0.196f, 0.196f, 0.196f, 1.0f}; }

    Font& font() const;
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The lines as laid out in the current rectangle.
    std::vector<std::string> Lines() const;
    std::vector<TextLine> LaidOutLines() const;
    void Populate(std::vector<UIQuad>& out) const override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
        v("horizontalOverflow", horizontalOverflow);
        v("fontPath", fontPath);
    }
};

}  // namespace Engine
