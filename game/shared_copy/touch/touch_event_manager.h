// TouchEventManager: every touch on the 3D scene goes through this scene singleton.
//
// Once per frame, after the frame's updates (the after-updates task pass), it reads the touches or the
// left mouse button and turns each pointer into a PointerData record: Press, Drag, Stay, Release or
// Cancel. At the end of the frame it delivers them:
// - a press is cast as a ray from the main camera into the scene and handed to the touchables
//   (touchable.h) of the objects hit, nearest first; presses over UI are not delivered;
// - drags and stays go to the OnDrag subscribers, releases and cancels to the OnRelease subscribers.
//
//     auto* touch = TouchEventManager::Instance();
//     touch->OnRelease.Add(TouchEventManager::Handler::Bind(this, &FreeCamera::OnRelease));
//     if (touch->IsInputDrag()) ...            // in LateUpdate: this frame's records
//     touch->ReleaseAll();                     // a UI button acts: cancel every pending press
//     touch->Pause(); ... touch->Resume();     // while a panel covers the scene
//
// Queries made after the frame's updates (LateUpdate, later tasks) see the records of this frame; queries
// in Update see none, since the records are read after it and gone after the end-of-frame delivery.
//
// Classification: a touch that Began is a Press; Ended is Release; Canceled is Cancel. A pointer that is
// held is a Stay until it has moved more than `deadZone` pixels from where it went down, and a Drag from
// then on until it is lifted (even while it rests), so a slow swipe is a drag at any frame rate. A
// pointer whose press the manager did not see (it was paused) is measured from the position recorded
// at the previous cycle instead (for a finger without one, by the device's own delta). The mouse's left
// button is read only when no touch has finger id 0, the same way. Records carry their pointer's id: the
// finger id, or PointerData::MOUSE_POINTER for the mouse (see pointer_data.h).
//
// Press delivery: the over-UI test, then (with `UIBlockRaycast`) a UI ray cast at the point, then the 2D
// pass (bit `D2` of `range`) and the 3D pass (bit `D3`), each over every hit sorted by distance. A
// trigger collider takes presses only with `triggerTouchable`; `multipleTouch` lets a press go on past
// the first hit that took it; with `bubbleTouch` a hit whose object has no enabled touchable is offered
// to its ancestors. In the 2D pass, a climb past the root counts as taken; in the 3D pass it does not.
// When the ray direction has no XY component (a camera looking along Z), the 2D pass tests the point.
// Without a main camera, presses are not delivered (a warning is logged).
//
// Deliveries to subscribers walk a snapshot of the list; a subscriber that throws is logged and
// unsubscribed, and the others still get the record. ReleaseAll sends one Cancel at (0, 0) the same way.
// A touchable whose OnPress throws is logged; the press counts as taken and the manager goes on.
//
// The frame task runs on the CoroutineHolder, so disabling the manager does not stop it; enabling calls
// Launch, which does nothing while a task runs. Abort (and destruction) ends it at its next end-of-frame
// step; Launch then starts a new one.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/task.h"
#include "game/shared_copy/touch/pointer_data.h"
#include "game/shared_copy/touch/touchable.h"
#include "toolkit/misc/mono_singleton.h"

namespace Engine {
class EventSystem;
class GameObject;
}  // namespace Engine

namespace StudioWorbel::WorbelColors {

class TouchEventManager : public StudioWorbel::Tools::MonoSingleton<TouchEventManager> {
    ENGINE_OBJECT(TouchEventManager, StudioWorbel::Tools::MonoSingleton<TouchEventManager>)
public:
    using TypeEvent = PointerData::TypeEvent;
    enum class TouchRange : int32_t { D2 = 1, D3 = 16, D2_D3 = 17 };
    using Handler = Engine::Delegate<void(const PointerData&)>;

    // ---- settings ----
    bool triggerTouchable = false;
    bool multipleTouch = false;
    TouchRange range = TouchRange::D2;
    bool UIBlockRaycast = true;
    float deadZone = 20.0f;
    bool bubbleTouch = false;
    bool backFace = false;  // physics ray casts hit back faces (set when the task starts)

    // Release and Cancel records.
    Engine::Event<const PointerData&> OnRelease;
    // Drag and Stay records.
    Engine::Event<const PointerData&> OnDrag;
    // A press that reached the scene (not over UI, with a main camera) and that no touchable took, at the
    // moment of the press, with its ray: for answering taps on things that cannot act now.
    Engine::Event<const PointerData&> OnUntakenPress;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("triggerTouchable", triggerTouchable);
        v("multipleTouch", multipleTouch);
        v("range", range);
        v("UIBlockRaycast", UIBlockRaycast);
        v("deadZone", deadZone);
        v("bubbleTouch", bubbleTouch);
        v("backFace", backFace);
    }

    // Starts the frame task on the holder unless one runs; its first step runs at once.
    void Launch();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    // The frame task ends at its next end-of-frame step.
    void Abort() { abort_ = true; }
    void Deinit() override { Abort(); }

    // Cancels every pending press: one Cancel record at (0, 0) to each OnRelease subscriber.
    void ReleaseAll();
    // Delivers `data` to one touchable as if a ray had hit it (subscribed, then pressed) when it is live
    // and enabled.
    void RegisterTouch(ITouchable* pTouch, const PointerData& data);

    // This frame's records (see above for when they can be seen).
    bool IsInputDown() const;  // a Press
    bool IsInputDrag() const;  // a Drag (a Stay does not count)
    bool IsInputUp() const;    // a Release or a Cancel
    // The pointer of this frame's first Drag record; PointerData::NO_POINTER without one.
    int DragPointer() const;
    // The same for drags whose press landed on the scene, not on UI: a swipe that starts on a panel (the
    // album, the palette) belongs to that panel, and the free camera leaves it alone.
    bool IsSceneDrag() const;
    int SceneDragPointer() const;

    // Screen position (x, y, 0) of the touch with that finger id, else the mouse position.
    static Engine::Vec3 GetInputPosition(int pointerID);
    // Whether that pointer is over a UI element: a finger by its id, the mouse by MOUSE_POINTER (other
    // negative ids read as 0).
    bool IsPointerOverUI(int pointerId);
    // The current UI event system; one is added to this object when there is none.
    Engine::EventSystem* CurrentSystem();

    // The subscriptions the manager makes for a pressed touchable, for removing them again:
    //     TouchEventManager::Instance()->Unsubscribe(this);   // in OnRelease, once the press is handled
    static Handler ReleaseHandler(ITouchableAndRelease* touchable);
    static Handler DragHandler(IDragable* touchable);
    // Takes out one OnRelease subscription of `touchable`, and one OnDrag one if it is dragable.
    void Unsubscribe(ITouchableAndRelease* touchable);

    // ---- state, for tools and tests ----
    bool started() const { return started_; }
    bool paused() const { return paused_; }
    // Last screen position seen per finger id; key 0 takes the mouse while no finger 0 is down.
    const std::map<int, Engine::Vec3>& backupInput() const { return backupInput_; }
    // The record types in the order they are dispatched (first seen first).
    std::vector<TypeEvent> dispatchOrder() const;

protected:
    void OnEnable() override { Launch(); }

private:
    static Engine::Task RunTouchManager(Engine::Ref<TouchEventManager> self);
    void ReadInputs();
    // Stay or Drag for a held pointer (see above); `previous` is its position at the previous cycle.
    TypeEvent Held(int pointerId, Engine::Vec2 position, Engine::Vec2 previous);
    void Record(TypeEvent type, int pointerId, Engine::Vec2 position);
    void Dispatch();
    void RecordPositions();
    const std::vector<PointerData>* Records(TypeEvent type) const;

    void PointerDown(PointerData& data);
    void PointerUp(const PointerData& data);
    void PointerStay(const PointerData& data);
    bool IsOverUIGraphic(Engine::Vec2 position);
    // Each pass: true when a touchable took the press.
    bool Press2D(PointerData& data);
    bool Press3D(PointerData& data);
    // Presses the enabled touchables of `go`; true when at least one was called (or `go` is null).
    bool ProcessTouches(Engine::GameObject* go, const PointerData& data);
    void Subscribe(ITouchable* touchable);

    std::map<int, Engine::Vec3> backupInput_;
    // The pointers whose press was seen, by pointer id: where each went down, and whether it has left
    // the dead zone since. Forgotten at the release.
    struct Down {
        Engine::Vec2 at;
        bool dragging = false;
        bool onUi = false;  // the press landed on a UI element
    };
    bool StartedOnUi(int pointerId) const;
    std::map<int, Down> down_;
    // Keys in first-seen order; a type's list lives as long as the manager and is emptied after dispatch.
    std::vector<std::pair<TypeEvent, std::vector<PointerData>>> cachedDatas_;
    bool started_ = false;
    bool paused_ = false;
    bool abort_ = false;
};

}  // namespace StudioWorbel::WorbelColors
