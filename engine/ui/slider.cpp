/*
 * Keeps a number within a range and shows it through the anchors of an optional fill and handle. A
 * pointer position becomes a fraction of the rectangle and then a value. All these paths end in
 * Set, which stores the value, updates the anchors and only then notifies.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(Slider) {
    type.Method("SetValue", &Slider::SetValue);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Fields exposes value_ directly, so a loaded value is brought into range and shown here,
    // without telling listeners.
    Set(value_, false);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and as NaN differs from itself, each later call would
    // count as a change.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
        onValueChangedCalls.Invoke();
    }
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds with the ends swapped: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 =
    // 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // With t = 0.25 the fill spans 0 to 0.25 along the axis, or 0.75 to 1 when reversed; the other
    // axis stays stretched from 0 to 1.
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        if (reversed)
            setAxis(lo, 1.0f - t);
        else
            setAxis(hi, t);
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        setAxis(lo, reversed ? 1.0f - t : t);
        setAxis(hi, reversed ? 1.0f - t : t);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 local;
    if (!rt->ScreenPointToLocal(screen, local)) return;
    Rect r = rt->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0.0f) return;
    // r.x and r.y are the low edges in local space: r.x = -50, width 200 and local.x = 0 give 50 /
    // 200 = 0.25.
    float t = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / size, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace Engine
