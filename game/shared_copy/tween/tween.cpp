/*
 * Blends numbers and points along one clamped ease curve and runs the frame tasks that move an
 * object along it. The value overloads return a result at once. The task overloads both go through
 * Move, which differs only in the sign of its progress, so the two motions mirror each other.
 */
#include "game/shared_copy/tween/tween.h"

#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace StudioWorbel::WorbelColors {
namespace {

using Engine::Mathf::Clamp01;

// The divisor is smallest at t = 0.5, where it is 0.5, so it cannot be zero once t is clamped. For
// t = 0.25 the result is 0.0625 / (0.0625 + 0.5625) = 0.1.
float Ease(float t) {
    t = Clamp01(t);
    float u = 1.0f - t;
    return t * t / (t * t + u * u);
}

// A time of zero would give 0 / 0 while the time scale is zero and never finish.
float Step(float time) {
    // An infinite step passes either end at once, and the clamp in Ease turns it into 1 or 0.
    if (time <= 0.0f) return std::numeric_limits<float>::infinity();
    return Engine::Time::deltaTime() / time;
}

// `direction` +1 runs the progress from 0 up past 1, -1 from 1 down past 0.
Engine::Task Move(Engine::Vec3 from, Engine::Vec3 to, Engine::Ref<Engine::GameObject> on, float time,
                  float direction, Tween::OnEnd eventEnd) {
    float p = direction > 0.0f ? 0.0f : 1.0f;
    for (;;) {
        // The test is strict: with steps of 0.25, progress 1.0 still gets another placement at
        // 1.25.
        if (direction > 0.0f ? p > 1.0f : p < 0.0f) break;
        p += direction * Step(time);
        // Resolved anew each frame, since the object may be destroyed during the wait.
        Engine::GameObject* target = on.Get();
        if (!target) co_return;
        target->transform()->SetPosition(from + (to - from) * Ease(p));
        co_await Engine::NextFrame();
    }
    if (eventEnd) eventEnd();
}

}  // namespace

float Tween::EasyOut(float min, float max, float t) {
    return min + (max - min) * Ease(t);
}

Engine::Vec2 Tween::EasyOut(Engine::Vec2 from, Engine::Vec2 to, float t) {
    return from + (to - from) * Ease(t);
}

Engine::Vec3 Tween::EasyOut(Engine::Vec3 from, Engine::Vec3 to, float t) {
    return from + (to - from) * Ease(t);
}

Engine::Task Tween::EasyOut(Engine::Vec3 from, Engine::Vec3 to, Engine::GameObject* on, float time,
                            OnEnd eventEnd) {
    return Move(from, to, Engine::Ref<Engine::GameObject>(on), time, 1.0f, std::move(eventEnd));
}

Engine::Task Tween::EasyIn(Engine::Vec3 from, Engine::Vec3 to, Engine::GameObject* on, float time,
                           OnEnd eventEnd) {
    return Move(from, to, Engine::Ref<Engine::GameObject>(on), time, -1.0f, std::move(eventEnd));
}

}  // namespace StudioWorbel::WorbelColors
