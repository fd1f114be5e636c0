/*
 * Scrolls a content rectangle behind a view by changing its anchoredPosition. Dragging, the wheel,
 * the glide and SetNormalizedPosition all go through SetContentPosition, which holds locked axes,
 * applies the clamp and reports changes. Overflow and normalized positions are measured on world
 * rectangles in pixels, then divided by ScaleFactor to become content units. While a drag runs,
 * LateUpdate estimates velocity_ from the content's movement; after it ends, the same method uses
 * that velocity to glide.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(ScrollRect) {
    type.Method("StopMovement", &ScrollRect::StopMovement);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Pixels per UI unit of the content's parent space.
float ScrollRect::ScaleFactor() const {
    RectTransform* c = content.Get();
    RectTransform* p = c ? c->parentRect() : nullptr;
    if (!p) return 1.0f;
    // The length of a transformed unit x vector is the scale whatever the rotation. Falling back
    // to 1 at zero keeps the callers' division finite.
    float k = p->localToWorld().MultiplyVector({1, 0, 0}).Length();
    return k > 0.0f ? k : 1.0f;
}

// Returns the shift in pixels that would close a gap between content and view. With a view of 0 to
// 300 and content of 20 to 520, x is -20.
Vec2 ScrollRect::OverflowOffset() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {0, 0};
    Rect cr = c->worldRect(), vr = v->worldRect();
    Vec2 offset{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        float cMin = axis == 0 ? cr.XMin() : cr.YMin(), cMax = axis == 0 ? cr.XMax() : cr.YMax();
        float vMin = axis == 0 ? vr.XMin() : vr.YMin(), vMax = axis == 0 ? vr.XMax() : vr.YMax();
        float excess = (vMax - vMin) - (cMax - cMin);
        if (excess > 0.0f) {  // content smaller than the view: it rests where its pivot says
            float piv = axis == 0 ? c->pivot.x : c->pivot.y;
            // Widens the content's span to the view's size around its pivot. Content of 150 to 250
            // in a view of 0 to 300 with pivot 1 counts as -50 to 250, so the offset is 50 and the
            // content rests against the top.
            cMin -= excess * piv;
            cMax += excess * (1.0f - piv);
        }
        float o = 0.0f;
        if (cMin > vMin)
            o = vMin - cMin;
        else if (cMax < vMax)
            o = vMax - cMax;
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}

Vec2 ScrollRect::ClampedPosition(Vec2 position) const {
    RectTransform* c = content.Get();
    if (!c || movementType != MovementType::Clamped) return position;
    Vec2 saved = c->anchoredPosition;
    // OverflowOffset reads the live rectangle, so the candidate position is put in place for the
    // measurement and the old one restored afterwards.
    c->anchoredPosition = position;
    Vec2 o = OverflowOffset() * (1.0f / ScaleFactor());
    c->anchoredPosition = saved;
    return position + o;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    position = ClampedPosition(position);
    // Listeners hear about actual changes only, and after the write, so the value they get matches
    // the new position.
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Pressing stops a running glide even if no drag follows.
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    dragging_ = true;
    // From the press, not from where the threshold was crossed: the content stays under the finger.
    pointerStart_ = e.pressPosition;
    contentStart_ = content->anchoredPosition;
    prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !content) return;
    // Measured from the start of the drag, not from the last event, so rounding and clamping do
    // not add up. A pointer 60 pixels away at scale 2 moves the content 30 units.
    Vec2 delta = (e.position - pointerStart_) * (1.0f / ScaleFactor());
    SetContentPosition(contentStart_ + delta);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // velocity_ is kept, so that LateUpdate can carry on with a glide.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta * (scrollSensitivity * 20.0f);
    d.y = -d.y;  // wheel up moves the content down, as in every list
    if (vertical && !horizontal) d = {0, d.y};
    // A horizontal-only view is driven by the vertical wheel: with sensitivity 1, a delta of 1
    // moves the content by -20 in x.
    if (horizontal && !vertical) d = {d.y, 0};
    SetContentPosition(content->anchoredPosition + d);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        if (inertia && dt > 0.0f) {
            Vec2 v = (c->anchoredPosition - prevPosition_) * (1.0f / dt);
            // Blends towards the latest speed to smooth out jitter: a frame of 0.02 s takes over
            // 20% of the difference. The cap at 1 prevents overshoot on frames longer than 0.1 s.
            velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10.0f);
        }
        prevPosition_ = c->anchoredPosition;
        return;
    }
    if (dt <= 0.0f) return;
    if (inertia && velocity_.SqrLength() > 1.0f) {
        // Raising the rate to the power dt makes the decay independent of frame rate: at 0.1, a
        // tenth of the speed remains after one second, however many frames that took.
        velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        Vec2 before = c->anchoredPosition;
        SetContentPosition(before + velocity_ * dt);
        // Hitting the end stops the glide on that axis.
        Vec2 moved = c->anchoredPosition - before, wanted = velocity_ * dt;
        // A shortfall against the wanted step means the clamp or a locked axis held the content
        // back.
        if (std::abs(moved.x - wanted.x) > 0.01f) velocity_.x = 0;
        if (std::abs(moved.y - wanted.y) > 0.01f) velocity_.y = 0;
    } else {
        velocity_ = {0, 0};
        // Clamps again while at rest, so content is pulled back into place after it or the view
        // changes size.
        if (movementType == MovementType::Clamped) SetContentPosition(c->anchoredPosition);
    }
    prevPosition_ = c->anchoredPosition;
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {0, 0};
    Rect cr = c->worldRect(), vr = v->worldRect();
    Vec2 out{0, 0};
    // Only content larger than the view has a range to scroll. Content of -100 to 400 behind a
    // view of 0 to 300 has a range of 200 and sits at 100 / 200 = 0.5; an axis that fits reports
    // 0.
    float rangeX = cr.width - vr.width, rangeY = cr.height - vr.height;
    if (rangeX > 0.0f) out.x = std::clamp((vr.XMin() - cr.XMin()) / rangeX, 0.0f, 1.0f);
    if (rangeY > 0.0f) out.y = std::clamp((vr.YMin() - cr.YMin()) / rangeY, 0.0f, 1.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return;
    Rect cr = c->worldRect(), vr = v->worldRect();
    Vec2 shift{0, 0};
    // Solves normalizedPosition for the content's edge: in that same example, 0.25 wants the left
    // edge at -50, a shift of 50 pixels. An axis that fits gets no shift.
    if (cr.width > vr.width) shift.x = (vr.XMin() - p.x * (cr.width - vr.width)) - cr.XMin();
    if (cr.height > vr.height) shift.y = (vr.YMin() - p.y * (cr.height - vr.height)) - cr.YMin();
    SetContentPosition(c->anchoredPosition + shift * (1.0f / ScaleFactor()));
}

}  // namespace Engine
