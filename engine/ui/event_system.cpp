/*
 * Turns each frame's touches or mouse state into events on UI objects. Update keeps one
 * PointerEventData per pointer in pointers_ and passes it to ProcessPointer, which ray casts
 * first, because press, hover and click all read that result, and then handles press, drag and
 * release in that order. The press stores its targets in the data, and the later steps send to
 * those targets until ProcessRelease clears them. Handlers receive the same data by reference, so
 * what they change steers the following steps.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_walk.h"

namespace Engine {

ENGINE_REGISTER(EventSystem) {
    type.Tracked();
}

bool IsHandlerLive(const Component* handler) {
    return handler->isActiveAndEnabled();
}

void ReportHandlerError(GameObject* target, const std::exception& e) {
    Log::Error("UI event handler on " + (target ? target->name() : std::string("?")) +
               " failed: " + e.what());
}

namespace {

// Depth first, parents before children and earlier siblings first, so a later entry draws over an
// earlier one. An inactive object cuts off its whole subtree.
void Walk(Transform* t, std::vector<Graphic*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Graphic* g : t->gameObject()->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* c : t->children()) Walk(c, out);
}

GameObject* Obj(const Ref<GameObject>& r) {
    return r.Get();
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvas::allCanvases()) Walk(c->transform(), out);
    return out;
}

// The cached system stays current while it is active and enabled, even if another one now comes
// first in the enabled list.
EventSystem* EventSystem::Current() {
    static Ref<EventSystem> cached;
    if (EventSystem* e = cached.Get(); e && e->isActiveAndEnabled()) return e;
    cached.Reset();
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    const std::vector<EventSystem*> enabled = rt->Enabled<EventSystem>();
    if (enabled.empty()) return nullptr;
    cached = enabled.front();
    return enabled.front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> hits;
    std::vector<Graphic*> graphics = GraphicsInDrawOrder();
    // Backwards through the draw order, so the topmost hit comes first. The index becomes the
    // depth: of three graphics, the last drawn has depth 2.
    for (size_t i = graphics.size(); i-- > 0;) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget) continue;
        Canvas* c = g->canvas();
        if (!c || !c->raycastTarget) continue;
        if (!CanvasGroup::BlocksRaycastsOf(g)) continue;
        if (!g->HitTest(screen)) continue;
        hits.push_back(RaycastResult{g->gameObject(), g, static_cast<int>(i), screen});
    }
    return hits;
}

// Casts a fresh ray instead of reading pointers_, so the answer does not depend on whether Update
// already ran this frame.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) pointerId = 0;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
    // Finger 0 also stands for the mouse on a device without touches down.
    if (pointerId == 0 && Input::touchCount() == 0) {
        Vec3 m = Input::mousePosition();
        return !RaycastAll({m.x, m.y}).empty();
    }
    return false;
}

// A released touch is erased within the same Update, so afterwards this returns nullptr for it.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Update() {
    if (Input::touchCount() > 0) {
        // Touches take over from the mouse: end its press so that nothing stays held.
        if (auto it = pointers_.find(Input::kMouseFingerId); it != pointers_.end()) {
            PointerEventData& m = it->second;
            if (Obj(m.pointerPress) || Obj(m.pointerDrag)) ProcessRelease(m, Release::Forced);
            HandleEnterExit(m, nullptr);
        }
        for (const Touch& t : Input::touches()) {
            const bool pressed = t.phase == TouchPhase::Began;
            const bool cancelled = t.phase == TouchPhase::Canceled;
            const bool released = t.phase == TouchPhase::Ended || cancelled;
            auto [it, isNew] = pointers_.try_emplace(t.fingerId);
            PointerEventData& d = it->second;
            // Seeding the position makes the first delta zero instead of a jump from the origin.
            if (isNew) {
                d.pointerId = t.fingerId;
                d.position = t.position;
            }
            ProcessPointer(d, pressed, released, t.position, cancelled ? Release::Forced : Release::Lifted);
            if (released) pointers_.erase(t.fingerId);
        }
        // Fingers that vanished without an end (a new runtime state) are released.
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            // The mouse entry counts as live although no touch matches it; its press and hover
            // were already ended above.
            bool live = it->first == Input::kMouseFingerId;
            for (const Touch& t : Input::touches()) live = live || t.fingerId == it->first;
            if (!live) {
                ProcessRelease(it->second, Release::Forced);
                HandleEnterExit(it->second, nullptr);
                it = pointers_.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    // No finger is down, so touch entries still tracked are ended without a click; the mouse entry
    // stays from frame to frame.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first != Input::kMouseFingerId) {
            ProcessRelease(it->second, Release::Forced);
            HandleEnterExit(it->second, nullptr);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    auto [it, isNew] = pointers_.try_emplace(Input::kMouseFingerId);
    PointerEventData& d = it->second;
    Vec3 m = Input::mousePosition();
    if (isNew) {
        d.pointerId = Input::kMouseFingerId;
        d.position = {m.x, m.y};
    }
    ProcessPointer(d, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), {m.x, m.y}, Release::Lifted);
}

void EventSystem::ProcessPointer(PointerEventData& d, bool pressed, bool released, Vec2 position,
                                 Release how) {
    const bool isTouch = d.pointerId != Input::kMouseFingerId;
    d.delta = position - d.position;
    d.position = position;
    d.used = false;
    std::vector<RaycastResult> hits = RaycastAll(position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = Obj(d.pointerCurrentRaycast.gameObject);

    if (pressed) {
        // A touch enters before its down event and then keeps that hover target until release,
        // while the mouse hover is updated every frame.
        if (isTouch) HandleEnterExit(d, current);
        ProcessPress(d);
    }
    if (!isTouch) {
        HandleEnterExit(d, current);
        d.scrollDelta = Input::mouseScrollDelta();
        if (d.scrollDelta != Vec2{0, 0})
            if (GameObject* s = GetEventHandler<IScrollHandler>(current))
                Execute<IScrollHandler>(s, [&](IScrollHandler& h) { h.OnScroll(d); });
    }
    // The mouse still counts as held in its release frame, so its last movement reaches the drag
    // handler; a touch's release frame sends no drag.
    const bool held = isTouch ? !released : Input::GetMouseButton(0) || released;
    if (held && !pressed) ProcessDrag(d);
    if (released) {
        ProcessRelease(d, how);
        if (isTouch) HandleEnterExit(d, nullptr);
    }
}

void EventSystem::ProcessPress(PointerEventData& d) {
    d.eligibleForClick = true;
    d.delta = {0, 0};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* go = Obj(d.pointerCurrentRaycast.gameObject);

    // An object with only a click handler becomes the press target too, since a click later
    // requires the press and click objects to match.
    GameObject* pressed = GetEventHandler<IPointerDownHandler>(go);
    if (pressed)
        Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else
        pressed = GetEventHandler<IPointerClickHandler>(go);

    const float now = Time::unscaledTime();
    if (pressed && pressed == Obj(d.pointerPress) && now - d.clickTime < 0.3f)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;

    // Stored after OnPointerDown ran, so that handler still sees the targets from before this
    // press.
    d.pointerPress = pressed;
    d.rawPointerPress = go;
    d.pointerDrag = GetEventHandler<IDragHandler>(go);
    // The handler may clear useDragThreshold here; the drag then begins on the next held frame,
    // however small the movement.
    if (GameObject* drag = Obj(d.pointerDrag))
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = Obj(d.pointerDrag);
    if (!drag) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths to avoid a root. With a threshold of 10, a move of (6, 7) gives
        // 85 and waits, while (6, 8) gives 100 and begins the drag.
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrLength() < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A pointer held still sends no drag events, even after the drag began.
    if (!d.IsPointerMoving()) return;
    // A drag taken by another object (the scroll view around a button) ends the press.
    if (GameObject* press = Obj(d.pointerPress); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // Without this reset ProcessRelease would send the object a second up.
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again, since a handler called above may have changed pointerDrag.
    if (GameObject* still = Obj(d.pointerDrag))
        Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends up, click and end drag in that order while the data still holds its targets, then clears
// them. With nothing pressed or dragged it sends nothing.
void EventSystem::ProcessRelease(PointerEventData& d, Release how) {
    GameObject* press = Obj(d.pointerPress);
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up from what is under the pointer now, so sliding off a button before letting go
    // gives no click. A drag on the pressed object itself leaves eligibleForClick set, so
    // releasing over it still clicks.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(Obj(d.pointerCurrentRaycast.gameObject));
    if (how == Release::Lifted && press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = Obj(d.pointerDrag); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = Obj(d.pointerEnter);
    // Also taken when the previous object is gone: whatever is left in hovered gets its exit,
    // innermost first, and the new chain is then entered from the top.
    if (!newEnter || !old) {
        // Moved out first, so a handler that changes d.hovered cannot disturb the loop.
        std::vector<Ref<GameObject>> hovered = std::move(d.hovered);
        d.hovered.clear();
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (GameObject* h = it->Get())
                Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        d.pointerEnter.Reset();
        if (!newEnter) return;
        old = nullptr;
    }
    if (old == newEnter) return;
    // The nearest object that both are under keeps the pointer.
    Transform* common = nullptr;
    // Moving from button A to button B in one panel stops at the panel: A exits, B enters, and the
    // panel receives neither event.
    if (old)
        for (Transform* a = old->transform(); a && !common; a = a->parent())
            if (newEnter->transform() == a || newEnter->transform()->IsChildOf(a)) common = a;
    if (old)
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
            GameObject* go = t->gameObject();
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            std::erase_if(d.hovered, [go](const Ref<GameObject>& r) { return r.Get() == go || !r; });
        }
    // Set between the two passes, so exit handlers see the old object and enter handlers the new
    // one.
    d.pointerEnter = newEnter;
    std::vector<Transform*> chain;
    for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) chain.push_back(t);
    // The chain was gathered from the target upwards; reversing it enters outer objects first and
    // keeps hovered in that order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* go = (*it)->gameObject();
        Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.push_back(go);
    }
}

void EventSystem::ReleaseAllPointers() {
    for (auto& [id, d] : pointers_) {
        ProcessRelease(d, Release::Forced);
        HandleEnterExit(d, nullptr);
    }
    // Drops the mouse entry as well, so a later Update starts it afresh with a zero delta.
    pointers_.clear();
}

// Update would no longer end open presses, drags and hovers once the component is disabled.
void EventSystem::OnDisable() {
    ReleaseAllPointers();
}

}  // namespace Engine
