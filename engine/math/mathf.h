// Scalar helpers shared by the whole engine: constants, clamping, interpolation and angle arithmetic.
//
// Everything is float and inline. Angles are in degrees unless a name says otherwise.
//
//   float t = Mathf::InverseLerp(lo, hi, v);          // 0..1 position of v between lo and hi
//   float a = Mathf::LerpAngle(350.0f, 10.0f, 0.5f);  // 0, through the short way round
//   int   n = Mathf::RoundToInt(2.5f);                // 2: halves go to the even neighbour
//
// Rounding halves to even keeps sums of rounded values unbiased; use std::floor(x + 0.5f) where a
// caller really wants halves rounded up.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Mathf {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// Smallest positive normal float; a difference below it is treated as no difference at all.
inline constexpr float Epsilon = std::numeric_limits<float>::min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// Interpolates with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Position of v between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Loops t into [0, length); length must be positive.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Moves t back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference from `current` to `target`, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Interpolates angles the short way round; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Hermite ease between from and to; t clamped to [0, 1].
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// True when a and b differ by less than a tolerance scaled to their magnitude (at least 8 * Epsilon).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Rounds to the nearest integer value, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
inline float RoundHalfToEven(float v) {
    float r = std::round(v);  // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
    return r;
}
inline int RoundToInt(float v) {
    return static_cast<int>(RoundHalfToEven(v));
}

// Wraps an angle into [-180, 180].
inline float WrapAngle180(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// Wraps an angle into [0, 360).
inline float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;  // a tiny negative input rounds up to 360
}

inline float Atan2Deg(float y, float x) {
    return std::atan2(y, x) * Rad2Deg;
}

// Moves current towards target by at most maxDelta without overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

}  // namespace Engine::Mathf
