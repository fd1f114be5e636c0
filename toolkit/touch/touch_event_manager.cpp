/*
 * Runs one coroutine that turns touches and mouse buttons into records and delivers them at the
 * end of the frame. Each cycle stores pointer positions, waits while paused, reads the input into
 * lists by type, waits for the end of the frame and dispatches. Presses are cast into the scene
 * and subscribe the touchables they reach; drags and releases then go to those subscribers without
 * another cast. Positions must be stored after reading, because the next read measures movement
 * from them.
 */
#include "toolkit/touch/touch_event_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "toolkit/misc/coroutine_holder.h"

namespace StudioWorbel::Tools {

using Engine::Vec2;
using Engine::Vec3;

namespace {

// Clears `started` however the task ends, so Launch can start a new one.
struct StartedFlag {
    Engine::Ref<TouchEventManager> self;
    bool& flag;
    ~StartedFlag() {
        // The flag is a reference into the manager, so it may be written only while the manager
        // still exists.
        if (self) flag = false;
    }
};

// A 2D cast along a zero direction tests the point: a ray starting inside a 2D collider hits it at 0.
constexpr float kPointProbeLength = 1e-4f;

bool TouchableEnabled(ITouchable* touchable) {
    try {
        return touchable->Enabled();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Touchable failed: ") + e.what());
        // A touchable that throws counts as disabled, so it is passed over and the press goes on
        // to the others.
        return false;
    }
}

}  // namespace

TouchEventManager::TouchEventManager() {
    hits3D_.reserve(kMaxHits);
    hits2D_.reserve(kMaxHits);
}

// ---------------------------------------------------------------------------------------------------
// Task

void TouchEventManager::Launch() {
    if (started_) return;
    CoroutineHolder::HoldCoroutine(RunTouchManager(Engine::Ref<TouchEventManager>(this)));
}

Engine::Task TouchEventManager::RunTouchManager(Engine::Ref<TouchEventManager> self) {
    // Repeats Launch's test, because started_ is set only when the task itself runs.
    if (!self || self->started_) co_return;
    self->started_ = true;
    StartedFlag flag{self, self->started_};
    // This setting is global to the physics queries and is copied once per task, so a later change
    // of backFace takes effect at the next launch.
    Engine::Physics::queriesHitBackfaces = self->backFace;
    const Engine::WaitUntil unpaused([self] {
        const TouchEventManager* m = self.Get();
        // Also true when the manager is gone, so that the wait ends and the task can leave at the
        // test after it.
        return !m || !m->paused_;
    });
    for (;;) {
        self->RecordPositions();
        // Looked at once per cycle, after Dispatch, so records already read are still delivered.
        // The request is cleared here, or the next launched task would end at once.
        if (self->abort_) {
            self->abort_ = false;
            co_return;
        }
        co_await unpaused;
        if (!self) co_return;
        self->ReadInputs();
        co_await Engine::EndOfFrame();
        if (!self) co_return;
        self->Dispatch();
    }
}

void TouchEventManager::RecordPositions() {
    bool fingerZero = false;
    for (const Engine::Touch& t : Engine::Input::touches()) {
        // The entry of a lifted finger stays in the map. That does no harm when the id is used
        // again, since a Began touch is a Press whatever the stored position, and the entry is
        // overwritten in the same cycle.
        backupInput_[t.fingerId] = Vec3(t.position.x, t.position.y, 0.0f);
        fingerZero = fingerZero || t.fingerId == 0;
    }
    // Key 0 is shared by finger 0 and the mouse. The mouse does not follow the fingers here, so while
    // finger 0 is down its own position must stay, or its dead zone would be measured from the mouse.
    if (!fingerZero) backupInput_[0] = Engine::Input::mousePosition();
}

// ---------------------------------------------------------------------------------------------------
// Reading

TouchEventManager::TypeEvent TouchEventManager::Classify(Vec2 position, int backupKey,
                                                         Vec2 fallbackFrom) const {
    auto previous = backupInput_.find(backupKey);
    const Vec2 from = previous != backupInput_.end() ? previous->second.Xy() : fallbackFrom;
    // The limit itself still counts as Stay. With a dead zone of 20, moving from (100, 100) to
    // (112, 116) covers exactly 20 and is Stay; moving to (115, 120) covers 25 and is Drag.
    return Vec2::Distance(position, from) <= deadZone ? TypeEvent::Stay : TypeEvent::Drag;
}

void TouchEventManager::Record(TypeEvent type, Vec2 position, int id) {
    PointerData data(type, position, id);
    if (Engine::Camera* camera = Engine::Camera::main())
        data.ray = camera->ScreenPointToRay({position.x, position.y, 0.0f});
    // The type's value is the index, so counts_ needs a slot for every TypeEvent value, now 0 to
    // 5.
    ++counts_[static_cast<size_t>(type)];
    for (auto& [key, list] : cachedDatas_)
        if (key == type) {
            list.push_back(data);
            return;
        }
    cachedDatas_.emplace_back(type, std::vector<PointerData>{data});
}

void TouchEventManager::ReadInputs() {
    bool fingerZero = false;
    for (const Engine::Touch& t : Engine::Input::touches()) {
        fingerZero = fingerZero || t.fingerId == 0;
        const Vec2 position = GetInputPosition(t.fingerId).Xy();
        TypeEvent type = TypeEvent::Stay;
        switch (t.phase) {
            case Engine::TouchPhase::Began:
                type = TypeEvent::Press;
                break;
            case Engine::TouchPhase::Moved:
                // A finger with no stored position is measured from where the device says it came
                // from, so the distance is the length of its delta.
                type = Classify(position, t.fingerId, position - t.deltaPosition);
                break;
            case Engine::TouchPhase::Stationary:
                type = TypeEvent::Stay;
                break;
            case Engine::TouchPhase::Ended:
                type = TypeEvent::Release;
                break;
            case Engine::TouchPhase::Canceled:
                type = TypeEvent::Cancel;
                break;
        }
        Record(type, position, t.fingerId);
    }
    // Finger 0 and the mouse share key 0 in backupInput_, so only one of them is read in a frame.
    if (fingerZero) return;

    static constexpr int kIds[3] = {PointerData::kMouseLeft, PointerData::kMouseRight,
                                    PointerData::kMouseMiddle};
    for (int button = 0; button < 3; ++button) {
        const int id = kIds[button];
        // The ids are negative and match no finger, so this gives the mouse position for all three
        // buttons.
        const Vec2 position = GetInputPosition(id).Xy();
        // One record at most per button and frame. The held test comes last, so the frame of a
        // press does not also give a Stay. All buttons are measured from key 0; without a stored
        // position the distance is 0, which is Stay.
        if (Engine::Input::GetMouseButtonDown(button))
            Record(TypeEvent::Press, position, id);
        else if (Engine::Input::GetMouseButtonUp(button))
            Record(TypeEvent::Release, position, id);
        else if (Engine::Input::GetMouseButton(button))
            Record(Classify(position, 0, position), position, id);
    }
}

Vec3 TouchEventManager::GetInputPosition(int pointerID) {
    for (const Engine::Touch& t : Engine::Input::touches())
        if (t.fingerId == pointerID) return {t.position.x, t.position.y, 0.0f};
    return Engine::Input::mousePosition();
}

Engine::EventSystem* TouchEventManager::CurrentSystem() {
    if (Engine::EventSystem* current = Engine::EventSystem::Current()) return current;
    // Added to the manager's own object when there is no current system, so IsPointerOverUI can
    // use the result directly.
    return gameObject()->AddComponent<Engine::EventSystem>();
}

bool TouchEventManager::IsPointerOverUI(int pointerId) {
    // Mouse ids become pointer 0, as -2 does, while finger 3 stays 3.
    return CurrentSystem()->IsPointerOverGameObject(std::max(pointerId, 0));
}

// ---------------------------------------------------------------------------------------------------
// Delivery

void TouchEventManager::Dispatch() {
    // Records go out grouped by type, not in the order they were read. The groups stand in the
    // order in which their types first occurred, since the lists are emptied but not removed.
    for (size_t k = 0; k < cachedDatas_.size(); ++k) {
        const TypeEvent type = cachedDatas_[k].first;
        for (size_t i = 0; i < cachedDatas_[k].second.size(); ++i) {
            PointerData& data = cachedDatas_[k].second[i];
            switch (type) {
                case TypeEvent::Drag:
                case TypeEvent::Stay:
                    if (!OnDrag.Empty()) OnDrag.InvokeGuarded(data);
                    break;
                case TypeEvent::Press:
                case TypeEvent::ForcePress:
                    PointerDown(data);
                    break;
                case TypeEvent::Release:
                case TypeEvent::Cancel:
                    if (!OnRelease.Empty()) OnRelease.InvokeGuarded(data);
                    break;
            }
        }
        cachedDatas_[k].second.clear();
    }
    // Zeroed only after the deliveries, so handlers can still ask IsInputDown and the other count
    // queries about this frame.
    counts_.fill(0);
}

void TouchEventManager::ReleaseAll() {
    if (!OnRelease.Empty()) OnRelease.InvokeGuarded(cancelRecord_);
}

void TouchEventManager::ResetAll() {
    // Records already read this frame stay queued and are still delivered by Dispatch; only their
    // counts are cleared.
    ReleaseAll();
    counts_.fill(0);
}

void TouchEventManager::PointerDown(PointerData& data) {
    if (IsPointerOverUI(data.idPointer)) return;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        Engine::Log::Warning("TouchEventManager: no main camera, the press is not delivered");
        return;
    }
    // Cast again from the camera as it is at delivery, which may have moved since the record was
    // read.
    data.ray = camera->ScreenPointToRay({data.pointerPos.x, data.pointerPos.y, 0.0f});
    const auto bits = static_cast<int32_t>(range);
    // Both is 17, that is 1 + 16, so it passes both tests. The passes are independent: a press
    // taken in 2D is still cast in 3D, even without multipleTouch.
    if (bits & static_cast<int32_t>(TouchRange::Dimension_2)) Press2D(data);
    if (bits & static_cast<int32_t>(TouchRange::Dimension_3)) Press3D(data);
}

void TouchEventManager::Press2D(PointerData& data) {
    const Vec2 origin = data.ray.origin.Xy();
    const Vec2 direction = data.ray.direction.Xy();
    // A camera looking straight along z has a direction with no x or y part. The cast then becomes
    // a tiny probe at the point under the pointer.
    const std::vector<Engine::RaycastHit2D> found =
        direction.Normalized() == Vec2{}
            ? Engine::Physics2D::RaycastAll(origin, Vec2(1.0f, 0.0f), kPointProbeLength)
            : Engine::Physics2D::RaycastAll(origin, direction);  // nearest first
    hits2D_.assign(found.begin(), found.end());
    // The hits come nearest first, so the cut drops the farthest ones.
    if (hits2D_.size() > kMaxHits) hits2D_.resize(kMaxHits);
    for (const Engine::RaycastHit2D& hit : hits2D_) {
        Engine::Collider2D* collider = hit.collider.Get();
        // The reference may be empty by now, as a touchable called for an earlier hit can destroy
        // this collider.
        if (!collider || (collider->isTrigger && !triggerTouchable)) continue;
        data.hitPosition = Vec3(hit.point.x, hit.point.y, 0.0f);
        data.hitNormal = Vec3(hit.normal.x, hit.normal.y, 0.0f);
        Engine::GameObject* go = collider->gameObject();
        bool taken = ProcessTouches(go, data);
        // ProcessTouches returns true for a null object, which ends this climb. When nothing up to
        // the root takes the press, the hit therefore counts as taken, and without multipleTouch
        // the farther hits are not tried.
        while (!taken && bubbleTouch) {  // past the root counts as taken
            go = go->parentObject();
            taken = ProcessTouches(go, data);
        }
        if (taken && !multipleTouch) return;
    }
}

void TouchEventManager::Press3D(PointerData& data) {
    const std::vector<Engine::RaycastHit> found = Engine::Physics::RaycastAll(data.ray);
    hits3D_.assign(found.begin(), found.end());
    // Sorted before the cut so that the nearest kMaxHits remain; hits at equal distance keep the
    // order of the query.
    std::stable_sort(
        hits3D_.begin(), hits3D_.end(),
        [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
    if (hits3D_.size() > kMaxHits) hits3D_.resize(kMaxHits);
    for (const Engine::RaycastHit& hit : hits3D_) {
        Engine::Collider* collider = hit.collider.Get();
        if (!collider || (collider->isTrigger && !triggerTouchable) || !collider->enabled()) continue;
        data.hitPosition = hit.point;
        data.hitNormal = hit.normal;
        bool taken = false;
        // Without bubbling only the collider's own object is tried. Running past the root leaves
        // taken false here, unlike in Press2D, so the next hit gets its turn.
        for (Engine::GameObject* go = collider->gameObject(); go && !taken;
             go = bubbleTouch ? go->parentObject() : nullptr)
            taken = ProcessTouches(go, data);
        if (taken && !multipleTouch) return;
    }
}

// True means that at least one enabled touchable was called, even if its OnPress threw. All
// enabled touchables on the object get the press, not just the first.
bool TouchEventManager::ProcessTouches(Engine::GameObject* go, const PointerData& data) {
    if (!go) return true;
    bool called = false;
    for (ITouchable* touchable : go->GetComponents<ITouchable>()) {
        if (!TouchableEnabled(touchable)) continue;
        // Subscribed before OnPress, so that the touchable can already unsubscribe itself, or
        // receive a ReleaseAll, from inside that call.
        Subscribe(touchable);
        called = true;
        try {
            touchable->OnPress(data);
        } catch (const std::exception& e) {
            // Escaping, it would end the frame task and all touch input with it.
            Engine::Log::Error(std::string("Touchable failed on press: ") + e.what());
        }
    }
    return called;
}

void TouchEventManager::Subscribe(ITouchable* touchable) {
    // The two casts are independent: a touchable that is both gets both subscriptions. They
    // outlast the press, and Unsubscribe is how a touchable gives them up.
    if (auto* withRelease = dynamic_cast<ITouchableAndRelease*>(touchable))
        OnRelease.Add(ReleaseHandler(withRelease));
    if (auto* dragable = dynamic_cast<IDragable*>(touchable)) OnDrag.Add(DragHandler(dragable));
}

void TouchEventManager::RegisterTouch(ITouchable* pTouch, const PointerData& data) {
    if (!pTouch) return;
    // The destroyed state belongs to the engine object behind the interface, hence the cast; a
    // touchable that is no engine object passes this test.
    if (const auto* object = dynamic_cast<const Engine::Object*>(pTouch); object && object->IsDestroyed())
        return;
    if (!TouchableEnabled(pTouch)) return;
    Subscribe(pTouch);
    // Called directly, with no UI test, camera or ray cast. Unlike in ProcessTouches, an exception
    // from OnPress reaches the caller.
    pTouch->OnPress(data);
}

TouchEventManager::Handler TouchEventManager::ReleaseHandler(ITouchableAndRelease* touchable) {
    // Subscribe and Unsubscribe both build their handlers here, because removal has to match the
    // object and method that were added.
    return Handler::Bind(touchable, &ITouchableAndRelease::OnRelease);
}

TouchEventManager::Handler TouchEventManager::DragHandler(IDragable* touchable) {
    return Handler::Bind(touchable, &IDragable::OnDrag);
}

void TouchEventManager::Unsubscribe(ITouchableAndRelease* touchable) {
    if (!touchable) return;
    OnRelease.Remove(ReleaseHandler(touchable));
    if (auto* dragable = dynamic_cast<IDragable*>(touchable)) OnDrag.Remove(DragHandler(dragable));
}

// Methods are registered by string, so renaming one here also affects whatever looks it up by that
// name.
ENGINE_REGISTER_AS(TouchEventManager, "Tools.TouchEventManager") {
    type.Method("Launch", &TouchEventManager::Launch);
    type.Method("Pause", &TouchEventManager::Pause);
    type.Method("Resume", &TouchEventManager::Resume);
    type.Method("Abort", &TouchEventManager::Abort);
    type.Method("ReleaseAll", &TouchEventManager::ReleaseAll);
    type.Method("ResetAll", &TouchEventManager::ResetAll);
}

}  // namespace StudioWorbel::Tools
