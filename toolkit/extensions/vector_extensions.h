// Vector helpers: random ranges, approximate equality, swizzles and 2D angles.
//
//     RandomRange(a, b);        // each component uniform between a's and b's (engine generator)
//     Approximate(a, b, 0.01f); // distance at most epsilon
//     xz(p);                    // Vec2(p.x, p.z);   xz(p, 1, 2) -> p with x = 1, z = 2
//     Rotate(Vec2(1, 0), 90);   // (0, 1): counter-clockwise in degrees
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace StudioWorbel::Tools::Extensions {

namespace Detail {
inline float Between(float a, float b) {
    return Engine::Random::Range(std::min(a, b), std::max(a, b));
}
}  // namespace Detail

inline Engine::Vec3 RandomRange(Engine::Vec3 a, Engine::Vec3 b) {
    const float x = Detail::Between(a.x, b.x);
    const float y = Detail::Between(a.y, b.y);
    const float z = Detail::Between(a.z, b.z);
    return {x, y, z};
}
inline Engine::Vec2 RandomRange(Engine::Vec2 a, Engine::Vec2 b) {
    const float x = Detail::Between(a.x, b.x);
    const float y = Detail::Between(a.y, b.y);
    return {x, y};
}

inline bool Approximate(Engine::Vec3 a, Engine::Vec3 b, float epsilon) {
    return Engine::Vec3::Distance(a, b) <= epsilon;
}
inline bool Approximate(Engine::Vec2 a, Engine::Vec2 b, float epsilon) {
    return Engine::Vec2::Distance(a, b) <= epsilon;
}

inline Engine::Vec2 xy(Engine::Vec3 v) {
    return {v.x, v.y};
}
inline Engine::Vec2 xz(Engine::Vec3 v) {
    return {v.x, v.z};
}
inline Engine::Vec3 xy(Engine::Vec3 v, float x, float y) {
    return {x, y, v.z};
}
inline Engine::Vec3 xz(Engine::Vec3 v, float x, float z) {
    return {x, v.y, z};
}
inline Engine::Vec3 xyz(Engine::Vec3, float x, float y, float z) {
    return {x, y, z};
}
inline Engine::Vec2 xy(Engine::Vec2, float x, float y) {
    return {x, y};
}

inline Engine::Vec2 Rotate(Engine::Vec2 v, float angle) {
    const float r = angle * Engine::Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline float LocalAngleRad(Engine::Vec2 v) {
    return std::atan2(v.y, v.x);
}
inline float LocalAngle(Engine::Vec2 v) {
    return LocalAngleRad(v) * Engine::Mathf::Rad2Deg;
}

}  // namespace StudioWorbel::Tools::Extensions
