// LayoutMirror: a UI subtree laid out right to left while the UI reads right to left.
//
// The reading direction is one switch for the whole UI, LayoutMirror::SetRightToLeft, which follows the
// language shown (the translation table sets it when it chooses the language). Screens are authored left
// to right; while the switch is on, every object below a LayoutMirror is placed as in a mirror of its
// parent's rectangle: horizontal anchors, pivot and anchored position are read as 1 - x (positions as -x),
// so a close button at the top right goes to the top left, a label anchored to the left edge to the right
// edge, and a horizontal layout group or a grid fills from the right (its first child at the right). The
// values stored in the fields stay as authored; only what the layout and the drawing read is mirrored.
// Pictures and glyphs are never flipped, and a left-aligned label in a mirrored subtree aligns right.
//
// The nearest LayoutMirror up the hierarchy decides for the children of its object:
//   FollowLanguage  mirrored while the UI reads right to left (mark a screen's root with it)
//   LeftToRight     as authored (inside a mirrored screen: a numeric keypad, the slots of a number,
//                   which read left to right in every language)
// The marked object itself is placed the way its own parent is laid out.
//
//     root->AddComponent<LayoutMirror>();                                     // the screen follows
//     keypad->AddComponent<LayoutMirror>()->direction = LayoutMirror::Direction::LeftToRight;
//     LayoutMirror::SetRightToLeft(true);                                     // Arabic shown
#pragma once

#include "engine/core/component.h"

namespace Engine {

class RectTransform;

class LayoutMirror : public Component {
    ENGINE_OBJECT(LayoutMirror, Component)
public:
    enum class Direction { FollowLanguage, LeftToRight };
    Direction direction = Direction::FollowLanguage;

    LayoutMirror() { SetWantsUpdates(false); }

    static void SetRightToLeft(bool rightToLeft);
    static bool RightToLeft();
    // Whether `rt` is placed mirrored in its parent now.
    static bool Mirrors(const RectTransform& rt);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("direction", direction);
    }
};

}  // namespace Engine
