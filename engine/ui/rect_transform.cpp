/*
 * Computes UI rectangles from anchors, pivot and sizeDelta, recursing up through parent
 * RectTransforms to the root canvas or the screen. Placement reads the horizontal values through
 * placing(), which mirrors them when needed and leaves the fields as authored. SyncTransform
 * writes the result to the Transform, and AdoptTransformMoves takes later direct moves of that
 * Transform back into anchoredPosition.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_mirror.h"

namespace Engine {

ENGINE_REGISTER(RectTransform) {}

namespace {
Rect ScreenRect() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// A canvas whose object has no RectTransform parent sizes itself from the screen.
Canvas* RootCanvasOn(const RectTransform& rt) {
    if (rt.parentRect()) return nullptr;
    return rt.GetComponent<Canvas>();
}
}  // namespace

bool RectTransform::isMirrored() const {
    return LayoutMirror::Mirrors(*this);
}

RectTransform::Placing RectTransform::placing() const {
    Placing p{anchorMin, anchorMax, pivot, anchoredPosition};
    if (isMirrored()) {
        // Min and max swap roles so that min stays the smaller: anchors 0.25 to 0.5 become 0.5 to
        // 0.75.
        p.anchorMin.x = 1.0f - anchorMax.x;
        p.anchorMax.x = 1.0f - anchorMin.x;
        p.pivot.x = 1.0f - pivot.x;
        p.anchoredPosition.x = -anchoredPosition.x;
    }
    return p;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vec2 size;
    if (Canvas* c = RootCanvasOn(*this)) {
        size = c->size();
    } else {
        RectTransform* p = parentRect();
        Vec2 parentSize = p ? p->rect().Size() : ScreenRect().Size();
        // The authored anchors serve here because mirroring keeps their span.
        size = Vec2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    }
    const Vec2 piv = placing().pivot;
    // The rectangle is relative to the pivot, which is the local origin: 200 x 50 with a centred
    // pivot starts at (-100, -25).
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localPivotPosition() const {
    RectTransform* p = parentRect();
    Rect r = p ? p->rect() : ScreenRect();
    const Placing m = placing();
    // The reference point lies between the anchors at the pivot's fraction. In a parent from x =
    // -100 with width 200, anchors 0 to 1 and pivot 0.5 give -100 + 200 * 0.5 = 0, before
    // anchoredPosition is added.
    Vec2 anchor = m.anchorMin + Vec2::Scale(m.anchorMax - m.anchorMin, m.pivot);
    return r.Position() + Vec2::Scale(r.Size(), anchor) + m.anchoredPosition;
}

void RectTransform::AdoptTransformMoves() const {
    // Until SyncTransform has written a position there is nothing to compare with, so no
    // difference counts as a move.
    if (!hasWritten_) return;
    Vec3 lp = transform()->localPosition();
    Vec2 now{lp.x, lp.y};
    if (now != written_) {
        Vec2 moved = now - written_;
        if (isMirrored()) moved.x = -moved.x;  // a move to the right is a move towards the start
        // Const because the const localToWorld also needs moves adopted before it reads the
        // layout.
        const_cast<RectTransform*>(this)->anchoredPosition = anchoredPosition + moved;
        written_ = now;
    }
}

void RectTransform::SyncTransform() {
    if (Canvas* c = RootCanvasOn(*this)) {
        // The root canvas's own Transform places the UI in screen pixels.
        Rect s = ScreenRect();
        float k = c->scaleFactor();
        transform()->SetLocalPosition({s.width * pivot.x, s.height * pivot.y, 0});
        transform()->SetLocalScale({k, k, 1});
        // The position just written is not a layout offset, so it must not be compared as one if
        // this object later gets a RectTransform parent.
        hasWritten_ = false;
        return;
    }
    // Must come before the position is computed; otherwise the write below would overwrite a move
    // made on the Transform.
    AdoptTransformMoves();
    Vec2 p = localPivotPosition();
    Vec3 lp = transform()->localPosition();
    transform()->SetLocalPosition({p.x, p.y, lp.z});
    written_ = p;
    hasWritten_ = true;
}

Mat4 RectTransform::localToWorld() const {
    AdoptTransformMoves();
    Transform* t = transform();
    if (Canvas* c = RootCanvasOn(*this)) {
        Rect s = ScreenRect();
        float k = c->scaleFactor();
        return Mat4::Translate({s.width * pivot.x, s.height * pivot.y, 0}) * Mat4::Scale({k, k, 1});
    }
    // Built from the parents' layout rather than their stored Transform positions, so it holds
    // even before they have been synced.
    Mat4 parent = Mat4::Identity;
    if (RectTransform* p = parentRect())
        parent = p->localToWorld();
    else if (t->parent())
        parent = t->parent()->localToWorldMatrix();
    Vec2 pos = localPivotPosition();
    return parent * Mat4::TRS({pos.x, pos.y, t->localPosition().z}, t->localRotation(), t->localScale());
}

void RectTransform::GetLocalCorners(Vec3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.XMin(), r.YMin(), 0};
    corners[1] = {r.XMin(), r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    GetLocalCorners(corners);
    Mat4 m = localToWorld();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

// The axis-aligned bounds of the four corners, so a rotated rectangle yields a larger box.
Rect RectTransform::worldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    Mat4 inv;
    // A zero scale, for example, has no inverse; `local` is then left untouched.
    if (!localToWorld().TryInverse(inv)) return false;
    // Screen-overlay UI: the screen point lies on the z = 0 plane of the world.
    Vec3 p = inv.MultiplyPoint3x4({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    Rect r = rect();
    // Edges count as inside: a point on the border of a button is on the button.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

// Solves the size formula of rect() for sizeDelta: in a parent 400 wide with anchors 0 to 1, a
// size of 300 gives -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    RectTransform* p = parentRect();
    Vec2 parentSize = p ? p->rect().Size() : ScreenRect().Size();
    float span =
        (a == 0 ? parentSize.x * (anchorMax.x - anchorMin.x) : parentSize.y * (anchorMax.y - anchorMin.y));
    (a == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
}

// Edges are as authored: in a mirrored subtree, Left ends up on the right.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    float& aMin = horizontal ? anchorMin.x : anchorMin.y;
    float& aMax = horizontal ? anchorMax.x : anchorMax.y;
    aMin = aMax = anchor;
    (horizontal ? sizeDelta.x : sizeDelta.y) = size;
    // Places the pivot so that the near edge sits at the inset: Right with inset 10, size 100 and
    // pivot 0.5 gives -10 - 50 = -60.
    const float piv = horizontal ? pivot.x : pivot.y;
    (horizontal ? anchoredPosition.x : anchoredPosition.y) =
        fromEnd ? -inset - size * (1.0f - piv) : inset + size * piv;
}

}  // namespace Engine
