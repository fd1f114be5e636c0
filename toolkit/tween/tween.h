// Tween: easing and Bezier formulas over a progress t, and frame tasks that drive them over time.
//
// Formulas clamp t to [0, 1] and return the value at t:
//
//     float y = Tween::EasyOut(0.0f, 10.0f, 0.25f);            // 1: the ease curve S(t) = t^2 / (t^2 + (1 -
//     t)^2) Vec3 p  = Tween::Bezier_Quadratic(a, b, ca, cb, 0.5f);    // four-point (cubic) Bezier
//
// Beware the historical names: `Bezier_Cubic` is the three-point (quadratic) curve Q(from, ctrl, to; t) and
// `Bezier_Quadratic` the four-point (cubic) curve C(from, ctrl_from, ctrl_to, to; t).
//
// Task forms return an Engine::Task that does nothing until the caller starts it, typically on a
// component or on the persistent frame-task holder:
//
//     host->StartTask(Tween::EasyOut(0.0f, 1.0f, 0.5f, [this](float v) { SetAlpha(v); }, [this] { Done();
//     }));
//
// Each frame the task advances its progress p by the frame's game-time delta (time scale applied) divided
// by the duration, and hands the curve's value at p (clamped) to `eventOnGoing`. The two families step
// differently:
// - ease tasks (EasyOut) advance, then report: the first value is one frame in, the last one is the end
//   value, and the task ends (calling `eventEnd`) on the first frame after p has gone above 1;
// - curve tasks (Bezier_*) report, then advance: the first value is the start value, the value at p = 1 is
//   never reported, and the task ends on the first frame at which p has reached 1.
// A duration of zero or below completes in one step: an ease task reports its end value once, a curve task
// its start value once, and each then ends on the next frame (even while the time scale is zero).
// EasyIn tasks play the ease backwards: p starts at 1 and falls to 0, so the values go from the end value to
// the start value; the last value reported is the start value and the task ends on the frame after p has
// gone below 0.
// Stopping a task early calls nothing. `eventEnd` may be empty.
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "engine/math/vector.h"

namespace StudioWorbel::Utils {

class Tween {
public:
    using OnGoing = std::function<void(float)>;
    using OnEnd = std::function<void()>;

    // Ease curve S(t); `min + (max - min) * S(t)`.
    static float EasyOut(float t);
    static float EasyOut(float min, float max, float t);
    static Engine::Task EasyOut(float duration, OnGoing eventOnGoing, OnEnd eventEnd = {});
    static Engine::Task EasyOut(float min, float max, float duration, OnGoing eventOnGoing,
                                OnEnd eventEnd = {});
    // The ease backwards, from S(1) (or max) to S(0) (or min).
    static Engine::Task EasyIn(float duration, OnGoing eventOnGoing, OnEnd eventEnd = {});
    static Engine::Task EasyIn(float min, float max, float duration, OnGoing eventOnGoing,
                               OnEnd eventEnd = {});

    // Three-point curve Q(from, ctrl, to; t); the one-argument form is 4 t (1 - t), a hump from 0 to 1 and
    // back.
    static float Bezier_Cubic(float t);
    static float Bezier_Cubic(float from, float to, float ctrl, float t);
    static Engine::Task Bezier_Cubic(float duration, OnGoing eventOnGoing, OnEnd eventEnd = {});
    static Engine::Task Bezier_Cubic(float from, float to, float controlPoint, float duration,
                                     OnGoing eventOnGoing, OnEnd eventEnd = {});

    // Straight line (1 - t) from + t to.
    static float Bezier_Linear(float t);
    static float Bezier_Linear(float from, float to, float t);
    static Engine::Task Bezier_Linear(float duration, OnGoing eventOnGoing, OnEnd eventEnd = {});
    static Engine::Task Bezier_Linear(float from, float to, float duration, OnGoing eventOnGoing,
                                      OnEnd eventEnd = {});

    // Four-point curve C(from, ctrl_from, ctrl_to, to; t), per component for vectors. The one-argument form
    // is C(0, 1, -1, 0; t): a wave with a peak of about 0.2887 at t = 0.2113 and a trough of the opposite at
    // 0.7887.
    static float Bezier_Quadratic(float t);
    static float Bezier_Quadratic(float ctrl_from, float ctrl_to, float t);
    static float Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float t);
    static Engine::Vec2 Bezier_Quadratic(Engine::Vec2 from, Engine::Vec2 to, Engine::Vec2 ctrl_from,
                                         Engine::Vec2 ctrl_to, float t);
    static Engine::Vec3 Bezier_Quadratic(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 ctrl_from,
                                         Engine::Vec3 ctrl_to, float t);
    static Engine::Task Bezier_Quadratic(float duration, OnGoing eventOnGoing, OnEnd eventEnd = {});
    static Engine::Task Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float duration,
                                         OnGoing eventOnGoing, OnEnd eventEnd = {});

    // u^2 / (u^2 + control - u) with u = 1 - t: falls from 1 to 0 (1/3 at t = 0.5 for control 1). The
    // denominator stays positive only for control above 0.25.
    static float InQuad(float t, float control = 1.0f);
    static float OutQuad(float t, float control = 1.0f);
};

}  // namespace StudioWorbel::Utils
