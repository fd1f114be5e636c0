// EventSystem: turns touches and the mouse into UI pointer events.
//
// One EventSystem is current (EventSystem::Current(): the first enabled one on an active object). In its
// Update (the frame's Update phase) it takes each pointer of the frame (every touch by finger id, or the
// mouse as pointer -1 when no finger is down), ray casts the UI under it and sends:
//   enter / exit       when the topmost object under the pointer changes (to each object whose subtree
//                      it enters or leaves; touches enter on press and exit on release)
//   down / up          the down to the nearest handler at or above the hit object; the up to that same
//                      handler, wherever the pointer is released
//   click              on release over the object that received the down; a touch the system cancels,
//                      and every release the event system forces (disabled, ReleaseAllPointers), never clicks
//   begin drag / drag / end drag   to the nearest drag handler at or above the pressed object, once the
//                      pointer moved more than pixelDragThreshold; a drag that begins on another object
//                      than the pressed one cancels the click (a button inside a scroll view)
// Handlers are components implementing the interfaces below; every enabled handler of the chosen object
// receives the event.
//
// Queries:
//     EventSystem::Current()->IsPointerOverGameObject(0);   // a UI graphic under finger 0 (or the mouse)
//     auto hits = EventSystem::Current()->RaycastAll({x, y});  // topmost first
// IsPointerOverGameObject takes a finger id; negative ids read as 0, and 0 answers for the mouse while no
// finger is down. Only active, enabled graphics with raycastTarget, in canvases with raycastTarget and not
// under a CanvasGroup that blocks nothing, are hit.
#pragma once

#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    int depth = 0;  // drawing order; larger is on top
    Vec2 screenPosition;
};

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;  // finger id, or -1 for the left mouse button
    InputButton button = InputButton::Left;
    Vec2 position;  // screen pixels
    Vec2 delta;     // since the previous frame
    Vec2 pressPosition;
    Vec2 scrollDelta;  // mouse wheel, this frame
    int clickCount = 0;
    float clickTime = 0.0f;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;     // topmost hovered object
    Ref<GameObject> pointerPress;     // object that took the down
    Ref<GameObject> rawPointerPress;  // object hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;
    bool used = false;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

class EventSystem : public Component {
    ENGINE_OBJECT(EventSystem, Component)
public:
    int pixelDragThreshold = 10;

    static EventSystem* Current();

    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Graphics under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
    // The pointer's data of this frame, or nullptr when that pointer is not tracked.
    const PointerEventData* GetPointerData(int pointerId) const;
    // Ends every press and drag at once (up, end drag, exit; never a click), e.g. when a screen closes.
    void ReleaseAllPointers();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("pixelDragThreshold", pixelDragThreshold);
    }

    // Sends an event to the handlers of `target` itself; true if one took it.
    template <class H, class F>
    static bool Execute(GameObject* target, F&& call);
    // The nearest object at or above `start` with an enabled handler of that kind, or nullptr.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start);

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Only a finger lifted or a mouse button let go may click. A release that is forced (the system cancelled
    // the touch, the event system is disabled, a finger vanished, touches took over from the mouse) ends the
    // press with up, end drag and exit only: a cancelled touch on Play must not start the level.
    enum class Release { Lifted, Forced };
    void ProcessPointer(PointerEventData& data, bool pressed, bool released, Vec2 position, Release how);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, Release how);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    std::unordered_map<int, PointerEventData> pointers_;
};

// Handler components must be enabled and on an active object.
bool IsHandlerLive(const Component* handler);
// A failing handler is logged; the other handlers and pointers still get their events.
void ReportHandlerError(GameObject* target, const std::exception& e);

template <class H, class F>
bool EventSystem::Execute(GameObject* target, F&& call) {
    if (!target) return false;
    bool any = false;
    for (H* h : target->GetComponents<H>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && !IsHandlerLive(c)) continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            ReportHandlerError(target, e);
        }
        any = true;
    }
    return any;
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        for (H* h : t->gameObject()->GetComponents<H>()) {
            auto* c = dynamic_cast<Component*>(h);
            if (!c || IsHandlerLive(c)) return t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace Engine
