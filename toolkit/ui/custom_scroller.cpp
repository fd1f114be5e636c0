/*
 * Wraps the scroll view's drag handlers with event lists and uses the dragging and shouldDrag
 * flags to cut a drag short.
 */
#include "toolkit/ui/custom_scroller.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

void CustomScroller::OnBeginDrag(Engine::PointerEventData& e) {
    Base::OnBeginDrag(e);
    onDragBegin.Invoke();
    dragging = true;
}

void CustomScroller::OnDrag(Engine::PointerEventData& e) {
    if (shouldDrag) {
        Base::OnDrag(e);
        onDrag.Invoke();
    } else if (dragging) {
        // This clears dragging, so further movement of the same drag does nothing. StopMovement
        // follows so that ending the drag leaves no glide.
        OnEndDrag(e);
        StopMovement();
    }
}

void CustomScroller::OnEndDrag(Engine::PointerEventData& e) {
    // When dragging is already false, OnDrag cut this drag short, and the pointer's own end
    // re-enables dragging for the next one.
    if (!dragging) shouldDrag = true;
    dragging = false;
    Base::OnEndDrag(e);
    onDragEnd.Invoke();
}

void CustomScroller::OnPointerDown(Engine::PointerEventData&) {
    onPointerDown.Invoke();
}

void CustomScroller::OnPointerUp(Engine::PointerEventData&) {
    onPointerUp.Invoke();
}

void CustomScroller::OnPointerEnter(Engine::PointerEventData&) {
    if (dragging && onEnter) onEnter();
}

void CustomScroller::OnPointerExit(Engine::PointerEventData&) {
    if (dragging && onExit) onExit();
}

ENGINE_REGISTER(CustomScroller) {}

}  // namespace StudioWorbel::Tools
