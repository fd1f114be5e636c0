// ScrollRect: a scroll view that moves its content by dragging.
//
// content is the moving child (usually under a viewport with a RectMask2D); viewport defaults to the
// ScrollRect's own rectangle. Dragging moves content.anchoredPosition by the pointer's movement (in UI
// units), on the enabled axes. With movementType Clamped the content never leaves the viewport uncovered;
// Unrestricted lets it go anywhere. After a drag the content glides on (inertia) and slows down by
// decelerationRate per second. normalizedPosition is (0, 0) at the bottom-left end and (1, 1) at the
// top-right end of the range.
//
// The drag handlers are virtual so that scroll views with more behaviour derive from it.
#pragma once

#include "engine/core/events.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_OBJECT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Event<Vec2> onValueChanged;  // normalizedPosition

    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {0, 0}; }
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("scrollSensitivity", scrollSensitivity);
    }

protected:
    void LateUpdate() override;

private:
    RectTransform* ViewRect() const;
    float ScaleFactor() const;
    void SetContentPosition(Vec2 position);
    // Pixel offset that brings the content back over the view (0 when it covers it).
    Vec2 OverflowOffset() const;
    Vec2 ClampedPosition(Vec2 position) const;
    Vec2 velocity_{0, 0};
    Vec2 prevPosition_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 pointerStart_{0, 0};
    bool dragging_ = false;
};

}  // namespace Engine
