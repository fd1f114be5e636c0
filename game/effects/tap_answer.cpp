/*
 * Runs a small state machine for button feedback. Pointer down chooses Pressed or Wiggle, pointer
 * up turns Pressed into Spring, and Update plays Spring or Wiggle until it returns to None. Every
 * pose goes through Pose().
 */
#include "game/effects/tap_answer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::WorbelColors {

namespace {
constexpr float kSpringSeconds = 0.28f;
constexpr float kWiggleSeconds = 0.4f;
}  // namespace

float WiggleAngle(float amplitude, float t) {
    // The sine makes two full swings while t goes from 0 to 1. At t = 0.125 it peaks at 1, so 14
    // degrees gives 14 * 0.875 = 12.25.
    return amplitude * std::sin(t * 4.0f * Engine::Mathf::Pi) * (1.0f - t);
}

bool TapAnswer::CanAct() const {
    const Engine::Selectable* button = GetComponent<Engine::Selectable>();
    return !button || button->IsInteractable();
}

void TapAnswer::OnPointerDown(Engine::PointerEventData& /*e*/) {
    elapsed_ = 0.0f;
    if (CanAct()) {
        ++answered_;
        press.Play(transform()->position(), gameObject());
        motion_ = Motion::Pressed;
        Pose(pressScale, 0.0f);
    } else {
        ++refused_;
        notNow.Play(transform()->position(), gameObject());
        motion_ = Motion::Wiggle;
    }
}

void TapAnswer::OnPointerUp(Engine::PointerEventData& /*e*/) {
    // A release during a wiggle is ignored, so the wiggle plays to its end.
    if (motion_ != Motion::Pressed) return;
    motion_ = Motion::Spring;
    elapsed_ = 0.0f;
}

void TapAnswer::Update() {
    if (motion_ == Motion::None || motion_ == Motion::Pressed) return;
    elapsed_ += Engine::Time::unscaledDeltaTime();
    if (motion_ == Motion::Spring) {
        // With pressScale 0.86, t = 0 gives 0.86, and t = 1/3 gives 1 + 0.14 * 2/3, about 1.09,
        // the overshoot.
        const float t = elapsed_ / kSpringSeconds;
        if (t >= 1.0f) {
            motion_ = Motion::None;
            Pose(1.0f, 0.0f);
            return;
        }
        // From the pressed size past 1 and back: a damped bounce.
        const float s = 1.0f + (pressScale - 1.0f) * std::cos(t * 3.0f * 3.14159265f) * (1.0f - t);
        Pose(s, 0.0f);
        return;
    }
    const float t = elapsed_ / kWiggleSeconds;
    if (t >= 1.0f) {
        motion_ = Motion::None;
        Pose(1.0f, 0.0f);
        return;
    }
    Pose(1.0f, WiggleAngle(wiggleDegrees, t));
}

void TapAnswer::OnDisable() {
    // A panel closed mid-motion comes back still.
    motion_ = Motion::None;
    Pose(1.0f, 0.0f);
}

void TapAnswer::Pose(float scale, float degrees) {
    // Overwrites each direct child's scale and rotation, so values authored there do not survive.
    for (Engine::Transform* child : transform()->children()) {
        child->SetLocalScale({scale, scale, 1.0f});
        child->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
}

ENGINE_REGISTER(TapAnswer) {}

}  // namespace StudioWorbel::WorbelColors
