/*
 * Turns touches and the left mouse button into pointer records and delivers them to touchable
 * objects. One task on the CoroutineHolder runs the cycle: it reads input into per-type lists,
 * waits for the end of the frame, dispatches the lists, then stores the positions for the next
 * cycle. A press is cast into the 2D and 3D scenes, and whoever takes it is subscribed to later
 * releases and drags. Those go to every subscriber without a new cast. The state queries read the
 * same lists, so their answers last only from reading until dispatch.
 */
#include "game/shared_copy/touch/touch_event_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/shared_copy/coroutine_holder.h"

namespace StudioWorbel::WorbelColors {

using Engine::Vec2;
using Engine::Vec3;

namespace {

// Clears `started` however the task ends (stopped with its holder, or a failure), so Launch can start a
// new one instead of finding a flag that nobody will ever clear.
struct StartedFlag {
    Engine::Ref<TouchEventManager> self;
    // Refers to a member of the manager, so the destructor may write it only while `self` is still
    // alive.
    bool& flag;
    ~StartedFlag() {
        if (self) flag = false;
    }
};

// A 2D cast along a zero direction tests the point itself: a ray starting inside a 2D collider hits it
// at distance 0, so a very short cast in any direction finds exactly the colliders under the point.
constexpr float kPointProbeLength = 1e-4f;

Engine::Ray RayThrough(Vec2 position) {
    Engine::Camera* camera = Engine::Camera::main();
    return camera ? camera->ScreenPointToRay({position.x, position.y, 0.0f}) : Engine::Ray();
}

// A touchable that throws counts as disabled, so it gets no press and the remaining ones are still
// tried.
bool TouchableEnabled(ITouchable* touchable) {
    try {
        return touchable->Enabled();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Touchable failed: ") + e.what());
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Task

void TouchEventManager::Launch() {
    if (started_) return;
    CoroutineHolder::HoldCoroutine(RunTouchManager(Engine::Ref<TouchEventManager>(this)));
}

Engine::Task TouchEventManager::RunTouchManager(Engine::Ref<TouchEventManager> self) {
    // The flag is set inside the task, not in Launch, so this second test ends a task that starts
    // while another is already running.
    if (!self || self->started_) co_return;
    self->started_ = true;
    StartedFlag flag{self, self->started_};
    // Copied once per task start; a later change of `backFace` has no effect here until the task
    // is launched again.
    Engine::Physics::queriesHitBackfaces = self->backFace;
    // Also true once the manager is destroyed, otherwise the wait would never end and the task
    // would stay on the holder.
    const Engine::WaitUntil unpaused([self] {
        const TouchEventManager* m = self.Get();
        return !m || !m->paused_;
    });
    for (;;) {
        // Runs after the previous dispatch, so the next ReadInputs compares against the last
        // cycle's positions. During a pause nothing is stored and the positions from before it
        // remain.
        self->RecordPositions();
        // Tested once per cycle, after delivery, so records already read still go out. Clearing
        // the flag lets a later Launch run normally.
        if (self->abort_) {
            self->abort_ = false;
            co_return;
        }
        co_await unpaused;
        if (!self) co_return;
        self->ReadInputs();
        // Reading and delivering are kept apart so that other code can query this frame's input,
        // for example with IsInputDown, before the lists are emptied.
        co_await Engine::EndOfFrame();
        if (!self) co_return;
        self->Dispatch();
    }
}

void TouchEventManager::RecordPositions() {
    bool fingerZero = false;
    for (const Engine::Touch& t : Engine::Input::touches()) {
        backupInput_[t.fingerId] = Vec3(t.position.x, t.position.y, 0.0f);
        fingerZero = fingerZero || t.fingerId == 0;
    }
    // Key 0 is shared by finger 0 and the mouse. The mouse does not follow the fingers here, so while
    // finger 0 is down its own position must stay, or its dead zone would be measured from the mouse.
    if (!fingerZero) backupInput_[0] = Engine::Input::mousePosition();
}

// ---------------------------------------------------------------------------------------------------
// Reading

void TouchEventManager::Record(TypeEvent type, int pointerId, Vec2 position) {
    switch (type) {
        case TypeEvent::Press:
            // Whether the pointer went down over UI is decided here once and kept until it lifts,
            // wherever it moves meanwhile.
            down_[pointerId] = Down{position, false, !CurrentSystem()->RaycastAll(position).empty()};
            break;
        case TypeEvent::Release:
        case TypeEvent::Cancel:
            // The entry goes at reading time, so StartedOnUi already answers false for this
            // pointer when its release is delivered.
            down_.erase(pointerId);
            break;
        default:
            break;
    }
    PointerData data(type, position, pointerId);
    data.ray = RayThrough(data.pointerPos);
    // A linear search that keeps the types in the order they first occurred. Dispatch empties the
    // lists but leaves their entries, so that order persists across frames.
    for (auto& [key, list] : cachedDatas_)
        if (key == type) {
            list.push_back(data);
            return;
        }
    cachedDatas_.emplace_back(type, std::vector<PointerData>{data});
}

TouchEventManager::TypeEvent TouchEventManager::Held(int pointerId, Vec2 position, Vec2 previous) {
    auto down = down_.find(pointerId);
    // No press position is known here. Within the dead zone nothing is stored, so the next cycle
    // measures afresh from its own previous position.
    if (down == down_.end()) {
        // Its press went by while paused: only the last cycle's position is known.
        if (Vec2::Distance(position, previous) <= deadZone) return TypeEvent::Stay;
        // The previous position becomes the start point and the drag is marked as begun, so later
        // cycles keep reporting Drag.
        down_[pointerId] = Down{previous, true};
        return TypeEvent::Drag;
    }
    Down& d = down->second;
    // Once set, dragging stays set. With a dead zone of 10 and a press at x = 100, x = 110 is
    // still Stay, x = 111 is Drag, and a return to x = 101 remains Drag.
    d.dragging = d.dragging || Vec2::Distance(position, d.at) > deadZone;
    return d.dragging ? TypeEvent::Drag : TypeEvent::Stay;
}

void TouchEventManager::ReadInputs() {
    const std::vector<Engine::Touch>& touches = Engine::Input::touches();
    bool fingerZero = false;
    for (const Engine::Touch& t : touches) {
        fingerZero = fingerZero || t.fingerId == 0;
        const Vec2 position = GetInputPosition(t.fingerId).Xy();
        TypeEvent type = TypeEvent::Stay;
        switch (t.phase) {
            case Engine::TouchPhase::Began:
                type = TypeEvent::Press;
                break;
            case Engine::TouchPhase::Moved:
            case Engine::TouchPhase::Stationary: {
                auto previous = backupInput_.find(t.fingerId);
                // A finger without a stored position falls back to where its own delta says it
                // came from.
                const Vec2 from =
                    previous != backupInput_.end() ? previous->second.Xy() : t.position - t.deltaPosition;
                type = Held(t.fingerId, position, from);
                break;
            }
            case Engine::TouchPhase::Ended:
                type = TypeEvent::Release;
                break;
            case Engine::TouchPhase::Canceled:
                type = TypeEvent::Cancel;
                break;
        }
        Record(type, t.fingerId, position);
    }
    // Finger 0 shuts out the mouse for this frame, whatever its phase; other fingers do not.
    // RecordPositions likewise leaves key 0 to the finger while it is down.
    if (fingerZero) return;

    const Vec2 mouse = Engine::Input::mousePosition().Xy();
    // The tests exclude each other, so the mouse adds at most one record per frame, always after
    // those of the fingers.
    if (Engine::Input::GetMouseButtonDown(0)) {
        Record(TypeEvent::Press, PointerData::MOUSE_POINTER, mouse);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        Record(TypeEvent::Release, PointerData::MOUSE_POINTER, mouse);
    } else if (Engine::Input::GetMouseButton(0)) {
        auto previous = backupInput_.find(0);
        const Vec2 from = previous != backupInput_.end() ? previous->second.Xy() : mouse;
        Record(Held(PointerData::MOUSE_POINTER, mouse, from), PointerData::MOUSE_POINTER, mouse);
    }
}

// An identifier that matches no current touch yields the mouse position.
Vec3 TouchEventManager::GetInputPosition(int pointerID) {
    for (const Engine::Touch& t : Engine::Input::touches())
        if (t.fingerId == pointerID) return {t.position.x, t.position.y, 0.0f};
    return Engine::Input::mousePosition();
}

// ---------------------------------------------------------------------------------------------------
// Queries

const std::vector<PointerData>* TouchEventManager::Records(TypeEvent type) const {
    for (const auto& [key, list] : cachedDatas_)
        if (key == type) return &list;
    return nullptr;
}

// During dispatch this turns false as soon as the presses have been delivered, because each list
// is cleared before the next type starts.
bool TouchEventManager::IsInputDown() const {
    const auto* press = Records(TypeEvent::Press);
    return press && !press->empty();
}

bool TouchEventManager::IsInputDrag() const {
    const auto* drag = Records(TypeEvent::Drag);
    return drag && !drag->empty();
}

bool TouchEventManager::IsInputUp() const {
    const auto* release = Records(TypeEvent::Release);
    const auto* cancel = Records(TypeEvent::Cancel);
    return (release && !release->empty()) || (cancel && !cancel->empty());
}

// The first drag recorded wins, so a dragging finger comes before the mouse.
int TouchEventManager::DragPointer() const {
    const auto* drag = Records(TypeEvent::Drag);
    return drag && !drag->empty() ? drag->front().idPointer : PointerData::NO_POINTER;
}

bool TouchEventManager::StartedOnUi(int pointerId) const {
    auto down = down_.find(pointerId);
    return down != down_.end() && down->second.onUi;
}

bool TouchEventManager::IsSceneDrag() const {
    return SceneDragPointer() != PointerData::NO_POINTER;
}

// Skips drags that began on UI. If finger 0 went down on a button and finger 1 on the scene, and
// both drag, this gives 1 while DragPointer gives whichever was recorded first.
int TouchEventManager::SceneDragPointer() const {
    if (const auto* drag = Records(TypeEvent::Drag))
        for (const PointerData& d : *drag)
            if (!StartedOnUi(d.idPointer)) return d.idPointer;
    return PointerData::NO_POINTER;
}

std::vector<TouchEventManager::TypeEvent> TouchEventManager::dispatchOrder() const {
    std::vector<TypeEvent> order;
    for (const auto& entry : cachedDatas_) order.push_back(entry.first);
    return order;
}

// Callers use the result without a null test, so a system is added to this object when there is no
// current one.
Engine::EventSystem* TouchEventManager::CurrentSystem() {
    if (Engine::EventSystem* current = Engine::EventSystem::Current()) return current;
    return gameObject()->AddComponent<Engine::EventSystem>();
}

bool TouchEventManager::IsPointerOverUI(int pointerId) {
    Engine::EventSystem* events = CurrentSystem();
    // The mouse is tested by a raycast at its present position, not the recorded one. Other
    // identifiers go to the event system, with negative ones raised to 0.
    if (pointerId == PointerData::MOUSE_POINTER) {
        const Vec3 mouse = Engine::Input::mousePosition();
        return !events->RaycastAll({mouse.x, mouse.y}).empty();
    }
    return events->IsPointerOverGameObject(std::max(pointerId, 0));
}

// ---------------------------------------------------------------------------------------------------
// Delivery

void TouchEventManager::Dispatch() {
    // By index: a receiver may record nothing, but the outer list must not be walked by iterators that a
    // new type's list could invalidate.
    for (size_t k = 0; k < cachedDatas_.size(); ++k) {
        const TypeEvent type = cachedDatas_[k].first;
        for (size_t i = 0; i < cachedDatas_[k].second.size(); ++i) {
            // A reference, not a copy: PointerDown writes the ray and each hit into this record
            // before receivers see it.
            PointerData& data = cachedDatas_[k].second[i];
            switch (type) {
                case TypeEvent::Drag:
                case TypeEvent::Stay:
                    PointerStay(data);
                    break;
                case TypeEvent::Press:
                    PointerDown(data);
                    break;
                case TypeEvent::Release:
                case TypeEvent::Cancel:
                    PointerUp(data);
                    break;
            }
        }
        cachedDatas_[k].second.clear();
    }
}

// Release and Cancel share this event, and each subscriber hears of every pointer, so receivers
// must check the type and identifier themselves.
void TouchEventManager::PointerUp(const PointerData& data) {
    if (!OnRelease.Empty()) OnRelease.InvokeGuarded(data);
}

// Stay records arrive here too; a receiver that wants only real movement has to look at the type.
void TouchEventManager::PointerStay(const PointerData& data) {
    if (!OnDrag.Empty()) OnDrag.InvokeGuarded(data);
}

// Tracked pointers are left alone: one that is still down goes on producing Stay or Drag records
// and later its own Release.
void TouchEventManager::ReleaseAll() {
    if (OnRelease.Empty()) return;
    const PointerData cancel(TypeEvent::Cancel, Vec2(0.0f, 0.0f), 0);
    // Each subscriber on its own: one failing must not leave the others holding a press.
    OnRelease.InvokeGuarded(cancel);
}

void TouchEventManager::PointerDown(PointerData& data) {
    // A press over UI ends here completely, so OnUntakenPress is not raised for it either.
    if (IsPointerOverUI(data.idPointer)) return;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        Engine::Log::Warning("TouchEventManager: no main camera, the press is not delivered");
        return;
    }
    // Built again because the camera can have moved between reading and the end of the frame.
    data.ray = camera->ScreenPointToRay({data.pointerPos.x, data.pointerPos.y, 0.0f});
    if (UIBlockRaycast && IsOverUIGraphic(data.pointerPos)) return;
    const auto bits = static_cast<int32_t>(range);
    bool taken = false;
    if (bits & static_cast<int32_t>(TouchRange::D2)) taken = Press2D(data) || taken;
    // The call stands left of `||` so that the 3D cast runs even when a 2D object took the press;
    // swapped, it would be skipped.
    if (bits & static_cast<int32_t>(TouchRange::D3)) taken = Press3D(data) || taken;
    if (!taken && !OnUntakenPress.Empty()) OnUntakenPress.InvokeGuarded(data);
}

// Narrower than IsPointerOverUI: a raycast result counts only if its object carries a Graphic.
bool TouchEventManager::IsOverUIGraphic(Vec2 position) {
    for (const Engine::RaycastResult& result : CurrentSystem()->RaycastAll(position)) {
        Engine::GameObject* go = result.gameObject.Get();
        if (go && go->GetComponent<Engine::Graphic>()) return true;
    }
    return false;
}

bool TouchEventManager::Press2D(PointerData& data) {
    const Vec2 origin = data.ray.origin.Xy();
    const Vec2 direction = data.ray.direction.Xy();
    // A camera looking straight along z has direction (0, 0, 1), which leaves (0, 0) in the plane.
    // The press is then a point test, not a cast across the scene.
    const bool point = direction.Normalized() == Vec2{};
    const std::vector<Engine::RaycastHit2D> hits =
        point ? Engine::Physics2D::RaycastAll(origin, Vec2(1.0f, 0.0f), kPointProbeLength)
              : Engine::Physics2D::RaycastAll(origin, direction);  // nearest first
    bool anyTaken = false;
    for (const Engine::RaycastHit2D& hit : hits) {
        Engine::Collider2D* collider = hit.collider.Get();
        if (!collider || (collider->isTrigger && !triggerTouchable)) continue;
        data.hitPosition = Vec3(hit.point.x, hit.point.y, 0.0f);
        data.hitNormal = Vec3(hit.normal.x, hit.normal.y, 0.0f);
        Engine::GameObject* go = collider->gameObject();
        bool taken = ProcessTouches(go, data);
        // A climb that runs past the root ends on the empty object, which counts as taken.
        while (!taken && bubbleTouch) {
            go = go->parentObject();
            taken = ProcessTouches(go, data);
        }
        anyTaken = anyTaken || taken;
        // Without `multipleTouch` the nearest taker ends the search; with it, farther colliders
        // get the press too, each with its own hit point and normal.
        if (taken && !multipleTouch) return true;
    }
    return anyTaken;
}

bool TouchEventManager::Press3D(PointerData& data) {
    std::vector<Engine::RaycastHit> hits = Engine::Physics::RaycastAll(data.ray);
    // The first taker can end the loop, so the nearest hit must come first; hits at equal distance
    // keep the query's order.
    std::stable_sort(hits.begin(), hits.end(), [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) {
        return a.distance < b.distance;
    });
    bool anyTaken = false;
    for (const Engine::RaycastHit& hit : hits) {
        Engine::Collider* collider = hit.collider.Get();
        if (!collider || (collider->isTrigger && !triggerTouchable) || !collider->enabled()) continue;
        data.hitPosition = hit.point;
        data.hitNormal = hit.normal;
        bool taken = false;
        // Climbs from the collider's object to the first ancestor that takes the press. Unlike in
        // Press2D, running past the root leaves the hit untaken, so farther hits and
        // OnUntakenPress still get their chance.
        for (Engine::GameObject* go = collider->gameObject(); go && !taken;
             go = bubbleTouch ? go->parentObject() : nullptr)
            taken = ProcessTouches(go, data);
        anyTaken = anyTaken || taken;
        if (taken && !multipleTouch) return true;
    }
    return anyTaken;
}

bool TouchEventManager::ProcessTouches(Engine::GameObject* go, const PointerData& data) {
    // Press2D relies on this to end its climb: with false it would go on to ask a null object for
    // its parent.
    if (!go) return true;
    bool called = false;
    for (ITouchable* touchable : go->GetComponents<ITouchable>()) {
        if (!TouchableEnabled(touchable)) continue;
        // Subscribed before the call, so an OnPress that unsubscribes itself finds its handlers in
        // place and is not added again afterwards.
        Subscribe(touchable);
        // Set before the call, so a touchable whose OnPress throws still counts as having taken
        // the press.
        called = true;
        try {
            touchable->OnPress(data);
        } catch (const std::exception& e) {
            // A failure here would end the frame task and with it all touch input for the run.
            Engine::Log::Error(std::string("Touchable failed on press: ") + e.what());
        }
    }
    return called;
}

void TouchEventManager::Subscribe(ITouchable* touchable) {
    // Once: a second finger on a touchable that already tracks a press must not leave a subscription
    // behind that its one release would never take out.
    if (auto* withRelease = dynamic_cast<ITouchableAndRelease*>(touchable))
        if (Handler h = ReleaseHandler(withRelease); !OnRelease.Contains(h)) OnRelease.Add(std::move(h));
    if (auto* dragable = dynamic_cast<IDragable*>(touchable))
        if (Handler h = DragHandler(dragable); !OnDrag.Contains(h)) OnDrag.Add(std::move(h));
}

// Presses a touchable directly, without casts or UI tests. An exception from its OnPress reaches
// the caller here, whereas ProcessTouches logs it.
void TouchEventManager::RegisterTouch(ITouchable* pTouch, const PointerData& data) {
    if (!pTouch) return;
    // A touchable need not be an engine object; the destroyed test applies only to those that are.
    if (const auto* object = dynamic_cast<const Engine::Object*>(pTouch); object && object->IsDestroyed())
        return;
    if (!TouchableEnabled(pTouch)) return;
    Subscribe(pTouch);
    pTouch->OnPress(data);
}

// Built anew for each use, so Contains and Remove depend on two handlers for the same object and
// method comparing equal.
TouchEventManager::Handler TouchEventManager::ReleaseHandler(ITouchableAndRelease* touchable) {
    return Handler::Bind(touchable, &ITouchableAndRelease::OnRelease);
}

TouchEventManager::Handler TouchEventManager::DragHandler(IDragable* touchable) {
    return Handler::Bind(touchable, &IDragable::OnDrag);
}

void TouchEventManager::Unsubscribe(ITouchableAndRelease* touchable) {
    if (!touchable) return;
    OnRelease.Remove(ReleaseHandler(touchable));
    // The drag subscription was made by the same press, so it is taken out together with the
    // release.
    if (auto* dragable = dynamic_cast<IDragable*>(touchable)) OnDrag.Remove(DragHandler(dragable));
}

ENGINE_REGISTER(TouchEventManager) {
    type.Method("Launch", &TouchEventManager::Launch);
    type.Method("Pause", &TouchEventManager::Pause);
    type.Method("Resume", &TouchEventManager::Resume);
    type.Method("Abort", &TouchEventManager::Abort);
    type.Method("ReleaseAll", &TouchEventManager::ReleaseAll);
}

}  // namespace StudioWorbel::WorbelColors
