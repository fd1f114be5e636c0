/*
 * Computes easing and Bezier values from a progress value and plays them over frames. Each task
 * form wraps its formula in a lambda and hands it to one of three loops: RunEase, RunEaseBackwards
 * or RunCurve. The loop owns the progress, clamps it before calling the lambda, passes the result
 * to onGoing once per frame and calls onEnd after the last frame.
 */
#include "toolkit/tween/tween.h"

#include <limits>
#include <utility>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace StudioWorbel::Utils {
namespace {

using Curve = std::function<float(float)>;
using Engine::Mathf::Clamp01;

// One frame's share of the duration. A duration of zero (or below) completes at once, also while the time
// scale is zero, where 0 / 0 would leave the progress NaN and the task running for ever.
float Step(float duration) {
    // Infinity carries p past either end in a single step, and Clamp01 turns it into 1 going up or
    // 0 going down.
    if (duration <= 0.0f) return std::numeric_limits<float>::infinity();
    return Engine::Time::deltaTime() / duration;
}

Engine::Task RunEase(float duration, Curve curve, Tween::OnGoing onGoing, Tween::OnEnd onEnd) {
    float p = 0.0f;
    for (;;) {
        // The test is strict: a p of exactly 1 takes one more step and reports the end value
        // again.
        if (p > 1.0f) break;
        p += Step(duration);
        if (onGoing) onGoing(curve(Clamp01(p)));
        co_await Engine::NextFrame();
    }
    if (onEnd) onEnd();
}

// With steps of 0.4 the reports are at p = 0.6, 0.2 and 0 (-0.2 clamped).
Engine::Task RunEaseBackwards(float duration, Curve curve, Tween::OnGoing onGoing, Tween::OnEnd onEnd) {
    float p = 1.0f;
    for (;;) {
        if (p < 0.0f) break;
        p -= Step(duration);
        if (onGoing) onGoing(curve(Clamp01(p)));
        co_await Engine::NextFrame();
    }
    if (onEnd) onEnd();
}

Engine::Task RunCurve(float duration, Curve curve, Tween::OnGoing onGoing, Tween::OnEnd onEnd) {
    float p = 0.0f;
    for (;;) {
        if (p >= 1.0f) break;
        // Reporting before stepping makes p = 0 the first value; steps of 0.4 report 0, 0.4 and
        // 0.8, then end at 1.2 without reporting 1.
        if (onGoing) onGoing(curve(Clamp01(p)));
        p += Step(duration);
        co_await Engine::NextFrame();
    }
    if (onEnd) onEnd();
}

// Does not clamp t, so callers must. The control point stands between the end points here, unlike
// in the public signatures.
template <class T>
T Quadratic(T a, T c, T b, float t) {
    float u = 1.0f - t;
    return a * (u * u) + c * (2.0f * t * u) + b * (t * t);
}

// Clamps t itself, so its callers pass t through unchanged.
template <class T>
T Cubic(T a, T c1, T c2, T b, float t) {
    t = Clamp01(t);
    float u = 1.0f - t;
    return a * (u * u * u) + c1 * (3.0f * t * u * u) + c2 * (3.0f * t * t * u) + b * (t * t * t);
}

}  // namespace

float Tween::EasyOut(float t) {
    t = Clamp01(t);
    float u = 1.0f - t;
    // The denominator is at least 0.5 (at t = 0.5), so it cannot be zero; t = 0.75 gives 0.5625 /
    // 0.625 = 0.9.
    return t * t / (t * t + u * u);
}

float Tween::EasyOut(float min, float max, float t) {
    return min + (max - min) * EasyOut(t);
}

Engine::Task Tween::EasyOut(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunEase(
        duration, [](float p) { return EasyOut(p); }, std::move(eventOnGoing), std::move(eventEnd));
}

Engine::Task Tween::EasyOut(float min, float max, float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunEase(
        duration, [min, max](float p) { return EasyOut(min, max, p); }, std::move(eventOnGoing),
        std::move(eventEnd));
}

Engine::Task Tween::EasyIn(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunEaseBackwards(
        duration, [](float p) { return EasyOut(p); }, std::move(eventOnGoing), std::move(eventEnd));
}

Engine::Task Tween::EasyIn(float min, float max, float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunEaseBackwards(
        duration, [min, max](float p) { return EasyOut(min, max, p); }, std::move(eventOnGoing),
        std::move(eventEnd));
}

float Tween::Bezier_Cubic(float t) {
    t = Clamp01(t);
    // Equals the three-point curve with both ends 0 and control 2; t = 0.5 gives 1.
    return 4.0f * t * (1.0f - t);
}

float Tween::Bezier_Cubic(float from, float to, float ctrl, float t) {
    return Quadratic(from, ctrl, to, Clamp01(t));
}

Engine::Task Tween::Bezier_Cubic(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunCurve(
        duration, [](float p) { return Bezier_Cubic(p); }, std::move(eventOnGoing), std::move(eventEnd));
}

Engine::Task Tween::Bezier_Cubic(float from, float to, float controlPoint, float duration,
                                 OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunCurve(
        duration, [from, to, controlPoint](float p) { return Bezier_Cubic(from, to, controlPoint, p); },
        std::move(eventOnGoing), std::move(eventEnd));
}

float Tween::Bezier_Linear(float t) {
    return Clamp01(t);
}

float Tween::Bezier_Linear(float from, float to, float t) {
    t = Clamp01(t);
    return (1.0f - t) * from + t * to;
}

Engine::Task Tween::Bezier_Linear(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunCurve(
        duration, [](float p) { return Bezier_Linear(p); }, std::move(eventOnGoing), std::move(eventEnd));
}

Engine::Task Tween::Bezier_Linear(float from, float to, float duration, OnGoing eventOnGoing,
                                  OnEnd eventEnd) {
    return RunCurve(
        duration, [from, to](float p) { return Bezier_Linear(from, to, p); }, std::move(eventOnGoing),
        std::move(eventEnd));
}

float Tween::Bezier_Quadratic(float t) {
    t = Clamp01(t);
    float u = 1.0f - t;
    return 3.0f * t * u * u - 3.0f * t * t * u;
}

float Tween::Bezier_Quadratic(float ctrl_from, float ctrl_to, float t) {
    // The ends are fixed at 0 and 1; only the control values vary.
    return Cubic(0.0f, ctrl_from, ctrl_to, 1.0f, t);
}

float Tween::Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float t) {
    return Cubic(from, ctrl_from, ctrl_to, to, t);
}

Engine::Vec2 Tween::Bezier_Quadratic(Engine::Vec2 from, Engine::Vec2 to, Engine::Vec2 ctrl_from,
                                     Engine::Vec2 ctrl_to, float t) {
    return Cubic(from, ctrl_from, ctrl_to, to, t);
}

Engine::Vec3 Tween::Bezier_Quadratic(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 ctrl_from,
                                     Engine::Vec3 ctrl_to, float t) {
    return Cubic(from, ctrl_from, ctrl_to, to, t);
}

Engine::Task Tween::Bezier_Quadratic(float duration, OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunCurve(
        duration, [](float p) { return Bezier_Quadratic(p); }, std::move(eventOnGoing), std::move(eventEnd));
}

Engine::Task Tween::Bezier_Quadratic(float from, float to, float ctrl_from, float ctrl_to, float duration,
                                     OnGoing eventOnGoing, OnEnd eventEnd) {
    return RunCurve(
        duration,
        [from, to, ctrl_from, ctrl_to](float p) { return Bezier_Quadratic(from, to, ctrl_from, ctrl_to, p); },
        std::move(eventOnGoing), std::move(eventEnd));
}

float Tween::InQuad(float t, float control) {
    float u = 1.0f - Clamp01(t);
    // At t = 0 this is 1 / control, so it starts at 1 only for control 1; control 2 starts at 0.5.
    return u * u / (u * u + control - u);
}

float Tween::OutQuad(float t, float control) {
    // With control 1 it rises from 0 to 1, passing 2/3 at t = 0.5.
    return 1.0f - InQuad(t, control);
}

}  // namespace StudioWorbel::Utils
