/*
 * Steers a camera around or across a selected target, from pointer drags or from axis data. Each
 * LateUpdate() resolves the target, turns input into `rotationValues` (yaw in x, pitch in y) and
 * `translationValues` (a pan offset from the target), applies the target's limits and eases the
 * transform towards the resulting pose. Both values persist between frames, so they are seeded
 * from the current pose when the state is enabled, and the rotation again when the selection
 * changes. Pointer mode subscribes to the touch manager's release event only for the length of a
 * drag.
 */
#include "toolkit/camera/camera_manned.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "toolkit/camera/delimitor.h"
#include "toolkit/extensions/camera_extensions.h"
#include "toolkit/touch/touch_event_manager.h"

namespace StudioWorbel::Tools {

namespace {
using Handler = TouchEventManager::Handler;
using Engine::Vec2;
using Engine::Vec3;

// The camera is both a receiver and a giver; these conversions pick the role in which it is
// registered or removed.
InputReceiver* AsReceiver(CameraManned* c) {
    return c;
}
InputGiver* AsGiver(CameraManned* c) {
    return c;
}
}  // namespace

void CameraManned::OnStart() {
    mainCamera_ = Engine::Camera::main();
    s_mainCamera = this;
    // Makes the first GetSelected() see no change for an index in range, so it keeps the seeded
    // values.
    lastSelected = selectedIndex;
    StateAble::OnStart();
    InputExtensions::Initialize(AsGiver(this));
}

void CameraManned::OnDestroy() {
    StopListening();
    if (auto manager = ManagedEnvironment::Instance().Get<InputManager>(typeid(InputManager))) {
        manager->Unregister(AsGiver(this));
        manager->Unregister(AsReceiver(this));
    }
    // Another camera may have taken the slot since, and must keep it.
    if (s_mainCamera.Get() == this) s_mainCamera.Reset();
    StateAble::OnDestroy();
}

void CameraManned::OnStateEnable(const std::string& /*previousState*/) {
    SetEnabled(true);
    SeedFromPose();
    lastInput = TouchEventManager::GetInputPosition(0);
}

void CameraManned::OnStateDisable(const std::string& /*nextState*/) {
    SetEnabled(false);
}

void CameraManned::SeedFromPose() {
    const Vec3 angles = transform()->eulerAngles();
    // The axes swap: euler angles (10, 90, 0) become {90, 10}, yaw first.
    rotationValues = {angles.y, angles.x};
    // The pan is an offset from the target: seeding it with the camera's offset keeps the camera in place.
    translationValues = {};
    if (targets.empty()) return;
    const int index = std::clamp(selectedIndex, 0, static_cast<int>(targets.size()) - 1);
    if (Engine::GameObject* target = targets[static_cast<size_t>(index)].target.Get()) {
        const Vec3 offset = transform()->position() - target->transform()->position();
        translationValues = {offset.x, offset.y};
    }
}

void CameraManned::Focus(Engine::Transform* target) {
    if (boundBy != BoundType::Translation || !target) return;
    lastInput = TouchEventManager::GetInputPosition(0);
    const Vec3 self = transform()->position();
    // Shifts the pan by the gap between camera and target. With the selected target at x 1, a pan
    // of 2 and the camera at 3, focusing on x 7 gives a pan of 6, and 1 + 6 = 7.
    translationValues += Vec2{target->position().x - self.x, target->position().y - self.y};
}

// Clamps the index in place, so 5 with three targets becomes 2. On a changed selection it drops
// the old pan and moves the pointer anchor, so nothing carries over to the new target. The result
// points into `targets` and is valid until that vector changes.
const CameraManned::Tuple* CameraManned::GetSelected() {
    if (targets.empty()) return nullptr;
    selectedIndex = std::clamp(selectedIndex, 0, static_cast<int>(targets.size()) - 1);
    if (selectedIndex != lastSelected) {
        const Vec3 angles = transform()->eulerAngles();
        rotationValues = {angles.y, angles.x};
        translationValues = {};
        lastInput = TouchEventManager::GetInputPosition(0);
        lastSelected = selectedIndex;
    }
    return &targets[static_cast<size_t>(selectedIndex)];
}

void CameraManned::OnRelease(const PointerData& /*data*/) {
    controlled = false;
    StopListening();
}

void CameraManned::StopListening() {
    // Must bind the same object and method as ReadPointer() did, so that Remove() can match the
    // handler.
    if (TouchEventManager* touch = listenedTo_.Get())
        touch->OnRelease.Remove(Handler::Bind(this, &CameraManned::OnRelease));
    listenedTo_.Reset();
}

// Rotation adds x and subtracts y, while the pan subtracts both. For an input x of -10,
// sensibility 2 and scale 0.5 without the distance factor, d.x is -10: yaw falls by 10 and the pan
// rises by 10.
void CameraManned::SetValues(Vec3 input, float scale) {
    const Vec2 in{input.x, input.y};
    if (useRotation) {
        const Vec2 d = in * sensibility * (speedDistanceRotation ? distance : 1.0f) * scale *
                       (reverseAxisRotation ? -1.0f : 1.0f);
        rotationValues.x += d.x;
        rotationValues.y -= d.y;
    }
    if (useTranslation) {
        const Vec2 d = in * sensibility * (speedDistanceTranslation ? distance : 1.0f) * scale *
                       (reverseAxisTranslation ? -1.0f : 1.0f);
        translationValues -= d;
    }
}

void CameraManned::ReadPointer() {
    TouchEventManager* touch = TouchEventManager::Instance();
    // Once a drag has begun, reading goes on until OnRelease() clears `controlled`.
    if (!controlled && !(touch && touch->IsInputDrag())) return;
    const Vec3 now = TouchEventManager::GetInputPosition(0);
    if (!controlled) {
        controlled = true;
        // The first frame of a drag yields a zero delta, so the view does not jump to the pointer.
        lastInput = now;
        if (touch) {
            touch->ReleaseAll();  // before subscribing: the camera's own release must not end this drag
            if (!listenedTo_) {
                touch->OnRelease.Add(Handler::Bind(this, &CameraManned::OnRelease));
                listenedTo_ = touch;
            }
        }
    }
    SetValues(lastInput - now, kPointerGain);
    lastInput = now;
}

// In viewport mode the whole visible area is limited, not just its centre. Opposite view corners
// are projected onto the target's plane: corners at (-4, -3) and (4, 3) give 8 by 6, and a pan of
// {10, 2} becomes a rectangle starting at (6, -1). The selected target must be alive.
Vec2 CameraManned::LimitPan(const Tuple& selected, Delimitor& limits) {
    Engine::Camera* camera = mainCamera_.Get();
    if (limitBy != LimitType::Viewport || !camera) return limits.Limit(translationValues);
    const Vec3 normal = camera->transform()->forward();
    const Vec3 plane = selected.target->transform()->position();
    const Vec3 a = Extensions::ViewportPointToPlanePoint(*camera, {0.0f, 0.0f, 0.0f}, normal, plane);
    const Vec3 b = Extensions::ViewportPointToPlanePoint(*camera, {1.0f, 1.0f, 0.0f}, normal, plane);
    const float w = std::abs(b.x - a.x);
    const float h = std::abs(b.y - a.y);
    return limits.Limit(Engine::Rect(translationValues.x - w * 0.5f, translationValues.y - h * 0.5f, w, h));
}

void CameraManned::LateUpdate() {
    if (reset) {
        rotationValues = {};
        translationValues = {};
        reset = false;  // once: a reset that stayed set would pin the camera at zero for good
    }
    // Runs before the pause test, so a changed selection is noticed even while paused.
    const Tuple* selected = GetSelected();
    if (!selected || !selected->target || Pause) return;
    const float dt = Engine::Time::deltaTime();

    if (inputType == InputType::Data) {
        InputExtensions::Initialize(AsReceiver(this));
        lastInput = inputAxis;
        // Axis data is a rate and is scaled by frame time; a pointer delta is already the movement
        // of one frame.
        SetValues(inputAxis, dt);
    } else {
        InputExtensions::Remove(AsReceiver(this));
        ReadPointer();
    }

    Engine::Transform* self = transform();
    const Vec3 targetPosition = selected->target->transform()->position();
    Delimitor* limits = selected->delimitor.Get();
    // Stays the camera's own position when it is bound by rotation but `useRotation` is off, so it
    // holds still.
    Vec3 desired = self->position();

    if (useRotation) {
        Engine::Quat rotation = Engine::Quat::Euler(rotationValues.y, rotationValues.x, 0.0f);
        if (limits) {
            rotation = limits->Limit(rotation);
            const Vec3 angles = rotation.EulerAngles();
            // Stores the limited angles, so input does not pile up past a limit: a yaw of 80
            // limited to 60 is kept as 60, and dragging back takes effect at once.
            rotationValues = {angles.y, angles.x};
        }
        if (boundBy == BoundType::Rotation) {
            desired = targetPosition + rotation * Vec3{0.0f, 0.0f, -distance};
            UpdateReceivers({rotationValues.x, rotationValues.y, 0.0f});
        }
        self->SetRotation(Engine::Quat::Slerp(self->rotation(), rotation, speedRotation * dt));
    }
    if (useTranslation && boundBy == BoundType::Translation) {
        // Limited before UpdateReceivers(), so receivers get the pan that is really used.
        if (limits) translationValues = LimitPan(*selected, *limits);
        UpdateReceivers({translationValues.x, translationValues.y, 0.0f});
        desired = targetPosition + Vec3{translationValues.x, translationValues.y, -distance};
    } else if (boundBy != BoundType::Rotation) {
        desired = targetPosition + Vec3{0.0f, 0.0f, -distance};
    }
    const Vec3 current = self->position();
    // Clamping prevents overshoot on long frames: speed 5 at 0.02 s covers a tenth of the gap,
    // while at 0.5 s the factor 2.5 becomes 1 and lands on the goal.
    self->SetPosition(current + (desired - current) * Engine::Mathf::Clamp01(speedTranslation * dt));
}

ENGINE_REGISTER_AS(CameraManned, "Tools.CameraManned") {
    type.Method("ResetCamera", &CameraManned::ResetCamera);
    type.Method("InputDistance", &CameraManned::InputDistance);
}

}  // namespace StudioWorbel::Tools
