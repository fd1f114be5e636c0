// TouchEventManager (toolkit): the toolkit's scene singleton that turns touches and the mouse into
// touch records and delivers them to touchables and subscribers. Registered as "Tools.TouchEventManager".
//
// It works as the game's manager does (read after the frame's updates, delivered at the end of the frame,
// presses cast from the main camera into the scene, drags and releases to the OnDrag / OnRelease
// subscribers), with these differences:
// - records keep their pointer's id: the finger id, or -1, -2, -3 for the left, right and middle mouse
//   buttons, all three of which are read (each gives Press / Stay / Drag / Release of its own);
// - only the over-UI test blocks presses (there is no UI ray cast setting);
// - each ray-cast pass considers at most the 32 nearest hits;
// - the records of each type are counted per frame: IsInputDown, IsInputUp, IsInputDrag, IsInputStay,
//   IsInputDragOrStay read the counts, which are zeroed after the end-of-frame delivery;
// - ReleaseAll sends one Cancel record with id -1 at (0, 0); ResetAll does the same and zeroes the counts.
//
//     auto* touch = TouchEventManager::Instance();
//     if (touch->IsInputDragOrStay()) Follow(TouchEventManager::GetInputPosition(0));
//     touch->RegisterTouch(handle, PointerData(PointerData::TypeEvent::ForcePress, position, -1));
//
// Classification: Began is Press; Moved is Drag beyond `deadZone` pixels from the position recorded for
// that finger at the previous cycle (Stay otherwise; a finger without one is measured by the device's own
// delta); Stationary is Stay; Ended is Release; Canceled is Cancel. The mouse is read only when no touch
// has finger id 0; it is measured from the position recorded under key 0, which takes the mouse position
// each cycle unless finger 0 is down.
//
// Deliveries walk a snapshot of the subscribers; one that throws is logged and unsubscribed, the others
// still get the record (ReleaseAll and ResetAll too). Without a main camera presses are not delivered.
// The frame task runs on the toolkit's CoroutineHolder; Abort (and destruction) ends it at its next
// end-of-frame step, after which Launch starts a new one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/task.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/touch/pointer_data.h"
#include "toolkit/touch/touchable.h"

namespace Engine {
class EventSystem;
class GameObject;
}  // namespace Engine

namespace StudioWorbel::Tools {

class TouchEventManager : public MonoSingleton<TouchEventManager> {
    ENGINE_OBJECT(TouchEventManager, MonoSingleton<TouchEventManager>)
public:
    using TypeEvent = PointerData::TypeEvent;
    enum class TouchRange : int32_t { Dimension_2 = 1, Dimension_3 = 16, Both = 17 };
    using Handler = Engine::Delegate<void(const PointerData&)>;
    static constexpr size_t kMaxHits = 32;

    // ---- settings ----
    bool triggerTouchable = false;
    bool multipleTouch = false;
    TouchRange range = TouchRange::Dimension_2;
    float deadZone = 20.0f;
    bool bubbleTouch = false;
    bool backFace = false;

    Engine::Event<const PointerData&> OnRelease;  // Release and Cancel records
    Engine::Event<const PointerData&> OnDrag;     // Drag and Stay records

    TouchEventManager();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("triggerTouchable", triggerTouchable);
        v("multipleTouch", multipleTouch);
        v("range", range);
        v("deadZone", deadZone);
        v("bubbleTouch", bubbleTouch);
        v("backFace", backFace);
    }

    void Launch();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    void Abort() { abort_ = true; }
    void Deinit() override { Abort(); }
    bool IsRunning() const { return started_; }

    void ReleaseAll();
    void ResetAll();
    void RegisterTouch(ITouchable* pTouch, const PointerData& data);

    // Counts of this frame's records.
    bool IsInputDown() const { return Count(TypeEvent::Press) > 0; }
    bool IsInputUp() const { return Count(TypeEvent::Release) + Count(TypeEvent::Cancel) > 0; }
    bool IsInputDrag() const { return Count(TypeEvent::Drag) > 0; }
    bool IsInputStay() const { return Count(TypeEvent::Stay) > 0; }
    bool IsInputDragOrStay() const { return IsInputDrag() || IsInputStay(); }
    int Count(TypeEvent type) const { return counts_[static_cast<size_t>(type)]; }

    // Screen position (x, y, 0) of the touch with that finger id, else the mouse position.
    static Engine::Vec3 GetInputPosition(int pointerID);
    bool IsPointerOverUI(int pointerId);
    Engine::EventSystem* CurrentSystem();

    static Handler ReleaseHandler(ITouchableAndRelease* touchable);
    static Handler DragHandler(IDragable* touchable);
    // Takes out one OnRelease subscription of `touchable`, and one OnDrag one if it is dragable.
    void Unsubscribe(ITouchableAndRelease* touchable);

    bool paused() const { return paused_; }
    const std::map<int, Engine::Vec3>& backupInput() const { return backupInput_; }

protected:
    void OnEnable() override { Launch(); }

private:
    static Engine::Task RunTouchManager(Engine::Ref<TouchEventManager> self);
    void ReadInputs();
    void Record(TypeEvent type, Engine::Vec2 position, int id);
    void Dispatch();
    void RecordPositions();
    TypeEvent Classify(Engine::Vec2 position, int backupKey, Engine::Vec2 fallbackFrom) const;

    void PointerDown(PointerData& data);
    void Press2D(PointerData& data);
    void Press3D(PointerData& data);
    bool ProcessTouches(Engine::GameObject* go, const PointerData& data);
    void Subscribe(ITouchable* touchable);

    std::map<int, Engine::Vec3> backupInput_;
    std::vector<std::pair<TypeEvent, std::vector<PointerData>>> cachedDatas_;
    std::array<int, 6> counts_{};
    std::vector<Engine::RaycastHit> hits3D_;    // reused, at most kMaxHits
    std::vector<Engine::RaycastHit2D> hits2D_;  // reused, at most kMaxHits
    const PointerData cancelRecord_{TypeEvent::Cancel, {0.0f, 0.0f}, PointerData::kMouseLeft};
    bool started_ = false;
    bool paused_ = false;
    bool abort_ = false;
};

}  // namespace StudioWorbel::Tools
