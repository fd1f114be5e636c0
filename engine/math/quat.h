// Rotation quaternion.
//
// Conventions: left-handed, +X right, +Y up, +Z forward; angles in degrees. A positive angle about an
// axis turns clockwise when looking along that axis: yaw +90 (about Y) turns +Z to +X, pitch +90
// (about X) turns +Z to -Y (looks down), roll +90 (about Z) turns +X to +Y.
//
// Euler angles apply roll about Z first, then pitch about X, then yaw about Y, all about world axes:
// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
// EulerAngles() returns each angle in [0, 360) with pitch in [0, 90] or [270, 360), so
// Euler(EulerAngles()) gives back the same rotation (at pitch +-90 the roll is folded into the yaw).
//
//   Quat q = Quat::LookRotation(target - eye);        // +Z towards the target, +Y kept up
//   Vec3 v = q * Vec3::Forward;                       // rotate a vector
//   Quat r = a * b;                                   // apply b first, then a
//   Quat s = Quat::Slerp(a, b, t);                    // t clamped to [0, 1], shortest arc
//
// Functions that build rotations return unit quaternions. Degenerate input (zero axis, zero forward)
// gives Identity rather than NaNs.
#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace Engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quat Identity;

    friend constexpr bool operator==(Quat a, Quat b) = default;

    // Composition: (a * b) * v == a * (b * v).
    friend constexpr Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v (q is expected to be unit length).
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::Cross(u, t);
    }

    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    float SqrLength() const { return Dot(*this, *this); }
    // Unit quaternion in the same direction; Identity for a zero quaternion.
    Quat Normalized() const {
        float len = std::sqrt(SqrLength());
        return len > 1e-12f ? Quat{x / len, y / len, z / len, w / len} : Quat{};
    }
    // The opposite rotation; for a unit quaternion this is the conjugate.
    Quat Inverse() const {
        float sqr = SqrLength();
        if (sqr < 1e-24f) return {};
        return {-x / sqr, -y / sqr, -z / sqr, w / sqr};
    }

    // Angle in degrees of the rotation taking a to b, in [0, 180].
    static float Angle(Quat a, Quat b) {
        float d = std::fabs(Dot(a, b));
        return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
    }

    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        if (n.SqrLength() == 0.0f) return {};
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    // Same as AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f;
        float hz = zDeg * Mathf::Deg2Rad * 0.5f;
        float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
        float sz = std::sin(hz), cz = std::cos(hz);
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz};
    }
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // Pitch (x), yaw (y) and roll (z) in degrees, each in [0, 360).
    Vec3 EulerAngles() const;

    // Rotation whose +Z points along forward and whose +Y lies in the plane of forward and up. When up
    // is parallel to forward the shortest rotation from +Z to forward is used instead.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3{0.0f, 1.0f, 0.0f});

    // Shortest rotation turning direction `from` onto direction `to`.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    // Spherical interpolation along the shortest arc; t clamped to [0, 1].
    static Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quat SlerpUnclamped(Quat a, Quat b, float t);

    // Normalised linear interpolation along the shortest arc; cheaper than Slerp, not constant speed.
    static Quat Nlerp(Quat a, Quat b, float t) {
        t = Mathf::Clamp01(t);
        float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        return Quat{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                    a.w + (sign * b.w - a.w) * t}
            .Normalized();
    }

    // Turns from towards to by at most maxDegrees without overshooting.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
        float angle = Angle(from, to);
        if (angle == 0.0f || maxDegrees >= angle) return to;
        return SlerpUnclamped(from, to, maxDegrees / angle);
    }
};

inline constexpr Quat Quat::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// True when a and b are the same rotation within tolerance (q and -q count as equal).
inline bool Approximately(Quat a, Quat b, float tolerance = 1e-5f) {
    return std::fabs(Quat::Dot(a, b)) >= 1.0f - tolerance;
}

}  // namespace Engine
