/*
 * Steers an orbit around a target from drags or an axis, and eases the camera's transform towards
 * it. Entering a state picks the target and reads yaw, pitch and distance from the current pose;
 * LateUpdate then changes the angles, limits them and moves the transform. A drag passes through
 * TakeControl, which subscribes to the touch manager's release, and ends in OnRelease, which
 * unsubscribes.
 */
#include "game/camera/camera_manned.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/camera/delimitor.h"
#include "game/flow/coordinator.h"
#include "game/sequence/object_color.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

namespace {
using Handler = TouchEventManager::Handler;
}  // namespace

void CameraManned::OnStart() {
    s_mainCamera = this;
    SetStates({GameMode::States::Paint, GameMode::States::EndStatic});
    GameState::OnStart();
}

void CameraManned::OnDestroy() {
    StopListening();
    // Another camera may have started since and taken the slot, so only this camera's own entry is
    // cleared.
    if (s_mainCamera.Get() == this) s_mainCamera.Reset();
    GameState::OnDestroy();
}

void CameraManned::OnStateEnable(GameMode::States /*previousState*/) {
    SetEnabled(true);
    const Engine::Vec3 angles = transform()->eulerAngles();
    x = angles.y;
    y = angles.x;
    lastInput = TouchEventManager::GetInputPosition(0);

    target.Reset();
    const GameMode::States state = GameMode::Instance()->currentState();
    if (state == GameMode::States::EndStatic) {
        if (Coordinator* coordinator = Coordinator::Existing()) target = coordinator->TargetEnd();
    } else if (state == GameMode::States::Paint) {
        if (ObjectColor* current = ObjectColor::Current()) target = current->Target();
    }
    if (!target) {
        // Nothing to orbit (a level whose first object is missing): stay idle until the next state.
        Engine::Log::Warning("CameraManned: no target to orbit in this state");
        delimitor.Reset();
        return;
    }
    delimitor = target->GetComponent<Delimitor>();
    // Replaces the configured distance, so the first orbit point lies as far from the target as
    // the camera already is.
    distance = Engine::Vec3::Distance(transform()->position(), target->position());
}

void CameraManned::OnStateDisable(GameMode::States /*nextState*/) {
    SetEnabled(false);
    target.Reset();
}

// A cancel ends the drag whichever pointer it names.
void CameraManned::OnRelease(const PointerData& data) {
    // Another finger lifted (a tap on the palette): the drag goes on.
    if (data.type != PointerData::TypeEvent::Cancel && data.idPointer != pointer) return;
    controlled = false;
    pointer = PointerData::NO_POINTER;
    StopListening();
}

void CameraManned::TakeControl() {
    controlled = true;
    TouchEventManager* touch = TouchEventManager::Existing();
    pointer = touch ? touch->SceneDragPointer() : 0;
    // Restarting from the present position keeps the first step from measuring against an older
    // touch, which would make the view jump.
    lastInput = TouchEventManager::GetInputPosition(pointer);
    if (!touch) return;
    touch->ReleaseAll();  // before subscribing: the camera's own release must not end this drag
    // Keeps the handler from being added twice while a subscription is still held.
    if (!listenedTo_) {
        touch->OnRelease.Add(Handler::Bind(this, &CameraManned::OnRelease));
        listenedTo_ = touch;
    }
}

void CameraManned::StopListening() {
    if (TouchEventManager* touch = listenedTo_.Get())
        touch->OnRelease.Remove(Handler::Bind(this, &CameraManned::OnRelease));
    listenedTo_.Reset();
}

void CameraManned::LateUpdate() {
    Engine::Transform* center = target.Get();
    // Without a target the pose is left alone, which is how the camera idles after OnStateEnable
    // finds none.
    if (!center) return;

    // With sensibility 1 and distance 5 the gain is 0.1, so a drag of 100 pixels turns the orbit
    // by 10 degrees.
    const float gain = sensibility * (speedDistance ? distance : 1.0f) * 0.02f;
    const float sign = reverseAxis ? -1.0f : 1.0f;
    if (type == InputType::Data) {
        lastInput = inputAxis;
        // The signs are the reverse of the drag's below: a positive axis x raises the yaw, while a
        // drag to the right lowers it.
        x += sign * inputAxis.x * gain;
        y -= sign * inputAxis.y * gain;
    } else {
        TouchEventManager* touch = TouchEventManager::Existing("CameraManned");
        if (controlled || (touch && touch->IsSceneDrag())) {
            if (!controlled) TakeControl();
            const Engine::Vec3 now = TouchEventManager::GetInputPosition(pointer);
            const float dx = now.x - lastInput.x;
            const float dy = now.y - lastInput.y;
            lastInput = now;
            x -= sign * dx * gain;
            y += sign * dy * gain;
        }
    }

    Engine::Quat rotation = Engine::Quat::Euler(y, x, 0.0f);
    if (Delimitor* limits = delimitor.Get()) {
        rotation = limits->Limit(rotation);
        const Engine::Vec3 limited = rotation.EulerAngles();
        x = limited.y;
        y = limited.x;
    }
    // Stepping back along the rotation's own z axis keeps the target straight ahead: with no
    // rotation and distance 5, the camera sits at z - 5 from it.
    const Engine::Vec3 orbitPoint = center->position() + rotation * Engine::Vec3{0.0f, 0.0f, -distance};

    Engine::Transform* self = transform();
    const float dt = Engine::Time::deltaTime();
    self->SetRotation(Engine::Quat::Slerp(self->rotation(), rotation, speedRotation * dt));
    const Engine::Vec3 current = self->position();
    // At speed 20 and a frame of 0.02 s the camera covers 0.4 of the remaining gap; from 0.05 s on
    // the clamp stops it at the orbit point instead of overshooting.
    self->SetPosition(current + (orbitPoint - current) * Engine::Mathf::Clamp01(speedTranslation * dt));
}

// For example 400 with limits 60 and -10 becomes 40 and stays there, as the limits may come in
// either order.
float CameraManned::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Engine::Mathf::Clamp(angle, std::min(min, max), std::max(min, max));
}

ENGINE_REGISTER(CameraManned) {
    type.Method("InputDistance", &CameraManned::InputDistance);
}

}  // namespace StudioWorbel::WorbelColors
