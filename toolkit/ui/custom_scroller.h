// CustomScroller: a scroll view that reports its drags and presses, and that code can stop mid-drag.
//
// Clearing `shouldDrag` during a drag ends it at the next movement (and stops the glide); the next drag
// works again. onEnter / onExit are called while a drag passes over the view's edge.
#pragma once

#include <functional>

#include "engine/core/events.h"
#include "engine/ui/scroll_rect.h"

namespace StudioWorbel::Tools {

class CustomScroller : public Engine::ScrollRect,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerEnterHandler,
                       public Engine::IPointerExitHandler {
    ENGINE_OBJECT(CustomScroller, Engine::ScrollRect)
public:
    Engine::EventList onDrag;
    Engine::EventList onDragBegin;
    Engine::EventList onDragEnd;
    Engine::EventList onPointerDown;
    Engine::EventList onPointerUp;
    std::function<void()> onExit;
    std::function<void()> onEnter;
    bool dragging = false;
    bool shouldDrag = true;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onDrag", onDrag);
        v("onDragBegin", onDragBegin);
        v("onDragEnd", onDragEnd);
        v("onPointerDown", onPointerDown);
        v("onPointerUp", onPointerUp);
    }

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
};

}  // namespace StudioWorbel::Tools
