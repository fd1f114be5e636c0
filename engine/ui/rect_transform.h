// RectTransform: the rectangle of a UI object within its parent's rectangle.
//
// It sits beside the object's Transform (which still carries depth, rotation and scale) and drives the
// Transform's local x and y. The rectangle follows from the parent's rectangle:
//   anchorMin/anchorMax  normalised corners in the parent's rectangle that the object's corners follow;
//                        equal anchors give a fixed size, different ones stretch with the parent
//   sizeDelta            size beyond the anchored span (the size itself when the anchors are equal)
//   pivot                normalised point of the rectangle that sits at the anchored position, and that
//                        rotation and scale turn around
//   anchoredPosition     pivot offset from the anchor reference point
// A root canvas's rectangle is the screen divided by its scale factor; world space of screen-overlay UI is
// screen pixels with a bottom-left origin.
//
//     auto* rt = go->AddComponent<RectTransform>();
//     rt->anchorMin = rt->anchorMax = {1, 1};  rt->pivot = {1, 1};       // top-right corner
//     rt->sizeDelta = {120, 60};  rt->anchoredPosition = {-10, -10};
//     Vec3 corners[4];  rt->GetWorldCorners(corners);                   // bl, tl, tr, br in pixels
//
// Moving the Transform's local position by code (tweens) moves anchoredPosition by the same amount (picked
// up by the next geometry query or layout pass).
// Inside a subtree that LayoutMirror lays out right to left, the horizontal parts of anchors, pivot and
// anchored position are read mirrored (the fields keep what was authored).
// Values are read fresh on every query; layout groups and size fitters apply at the frame's layout pass
// (Canvas::ForceUpdateCanvases runs one now).
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {

class Canvas;

class RectTransform : public Component {
    ENGINE_OBJECT(RectTransform, Component)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition{0.0f, 0.0f};

    RectTransform() { SetWantsUpdates(false); }

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The RectTransform of the parent object, or nullptr.
    RectTransform* parentRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    void GetLocalCorners(Vec3 corners[4]) const;
    // The world rectangle spanned by the corners (rotation ignored beyond its bounding box).
    Rect worldRect() const;
    Mat4 localToWorld() const;
    // Screen point -> local point relative to the pivot; false when the plane is edge-on.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with `size` along that axis (used by layout groups).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
        v("anchoredPosition", anchoredPosition);
    }

    // Whether this rectangle is placed mirrored now (LayoutMirror).
    bool isMirrored() const;

    // ---- for the UI module ----
    // Position of the pivot in the parent's local space (relative to the parent's pivot).
    Vec2 localPivotPosition() const;
    // Writes the pivot position into the Transform's local x, y (the layout pass).
    void SyncTransform();

private:
    // Anchors, pivot and anchored position as the layout reads them (mirrored or not).
    struct Placing {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    Placing placing() const;
    void AdoptTransformMoves() const;
    mutable Vec2 written_{0.0f, 0.0f};
    mutable bool hasWritten_ = false;
};

}  // namespace Engine
