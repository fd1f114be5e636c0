// Slider: a value between minValue and maxValue set by pressing or dragging along its rectangle.
//
// fillRect (optional) is stretched from the start to the value; handleRect (optional) is anchored at the
// value. onValueChanged fires with the new value whenever it changes (by pointer or SetValue), and the
// designer's list runs after it.
#pragma once

#include "engine/core/events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_OBJECT(Slider, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    EventList onValueChangedCalls;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    // Without notification.
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("direction", direction);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value", value_);
        v("onValueChanged", onValueChangedCalls);
    }

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float value_ = 0.0f;
};

}  // namespace Engine
