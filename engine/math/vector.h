// Float vectors: Vec2, Vec3, Vec4.
//
// Conventions: left-handed coordinates, +X right, +Y up, +Z forward. Cross(Right, Up) == Forward.
// Angles are in degrees. Vectors are plain values (aggregates of floats) and all operations are inline.
//
//   Vec3 dir = (target - eye).Normalized();            // zero stays zero
//   float d = Vec3::Distance(a, b);
//   Vec3 p = Vec3::Lerp(a, b, t);                      // t clamped to [0, 1]
//   if (Approximately(p, b)) ...                       // tolerant equality
//
// operator== compares exactly; use Approximately(a, b[, tolerance]) for computed values. Its
// tolerance bounds the length of the difference (default 1e-5).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace Engine {

// Declares its own constructors, so braces go through them: Vec2{} is the zero vector, which
// Normalized returns for degenerate input.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here, because the type is still incomplete inside its own body; the values are
    // defined after the structs.
    static const Vec2 Zero, One, Up, Down, Left, Right;

    // No range check: any index other than 0 selects y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    // The divisor is a copy, so v /= v.x divides both components by the old x: (6, 3) becomes (1,
    // 0.5). There is no zero check, so dividing by 0 gives infinities or NaN.
    constexpr Vec2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Member by member float comparison, so 0 equals -0 and a vector holding NaN is not equal to
    // itself.
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;

    // Skips the square root, which is enough for comparing lengths. The squares overflow to
    // infinity once a component passes about 1.8e19.
    float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    Vec2 Normalized() const {
        float len = Length();
        // (3, 4) has length 5 and gives (0.6, 0.8). Lengths up to 1e-12 give exact zero instead of
        // a division blow-up, and a NaN length also fails the test and gives zero.
        return len > 1e-12f ? Vec2{x / len, y / len} : Vec2{};
    }

    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t is used as given, so 0 returns a, 1.5 goes half the distance past b and negative values go
    // back beyond a.
    static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Works per component, so the result may be neither input: Min of (1, 5) and (3, 2) is (1, 2).
    static Vec2 Min(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vec2 Max(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float len = d.Length();
        // Returns target itself on arrival, so a caller can test for it with ==. From (0, 0) to
        // (3, 4) with maxDelta 2 the length is 5 and the step is (1.2, 1.6). The zero test matters
        // for a negative maxDelta, which would otherwise divide by zero when already there; at
        // other distances a negative value moves away from target.
        return (len <= maxDelta || len == 0.0f) ? target : current + d * (maxDelta / len);
    }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(Vec2 a, Vec2 b) {
        float denom = std::sqrt(a.SqrLength() * b.SqrLength());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would
        // return NaN; the clamp prevents that. The result lies between 0 and 180.
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The normal must be unit length, since its length is not divided out. (1, -1) off (0, 1) has
    // dot -1 and becomes (1, 1).
    static Vec2 Reflect(Vec2 dir, Vec2 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit so that a Vec2 does not silently turn into a Vec3 in a call or an assignment.
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static const Vec3 Zero, One, Up, Down, Left, Right, Forward, Back;

    // Unchecked: any index other than 0 or 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vec2 Xy() const { return {x, y}; }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s, y *= s, z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s, y /= s, z /= s;
        return *this;
    }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;

    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Exact zero for tiny input is part of the contract: Quat::AngleAxis, LookRotation and
    // FromToRotation detect a degenerate axis or direction by comparing the normalized vector's
    // squared length with 0.
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-12f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }

    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments flips the sign: Cross(Up, Forward) is Right, the
    // order LookRotation uses to get its right axis. Parallel or zero inputs give zero, up to
    // rounding.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Moves current towards target by at most maxDelta (a distance) without overshooting.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float len = d.Length();
        // The same rule as in Vec2: exact target on arrival, otherwise a step of length maxDelta
        // along d.
        return (len <= maxDelta || len == 0.0f) ? target : current + d * (maxDelta / len);
    }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(Vec3 a, Vec3 b) {
        // One square root of the product replaces two separate lengths. The limit below applies to
        // that product of lengths, so two very short vectors can also count as zero.
        float denom = std::sqrt(a.SqrLength() * b.SqrLength());
        if (denom < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // v without its component along planeNormal (which need not be unit length). A zero normal keeps v.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
        float sqr = planeNormal.SqrLength();
        if (sqr < 1e-15f) return v;
        // Dividing by the squared length stands in for normalizing planeNormal. With v = (1, 2, 3)
        // and normal (0, 2, 0), dot and sqr are both 4, so (0, 2, 0) is removed and (1, 0, 3) is
        // left.
        return v - planeNormal * (Dot(v, planeNormal) / sqr);
    }
    // Component of v along onNormal; zero for a zero normal.
    static Vec3 Project(Vec3 v, Vec3 onNormal) {
        float sqr = onNormal.SqrLength();
        // Uses the same limit as ProjectOnPlane, so the two results add up to v, up to rounding,
        // even for a zero normal. As the limit is on the squared length, normals shorter than
        // about 3e-8 count as zero.
        if (sqr < 1e-15f) return {};
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    // Mirrors dir off a surface with the given unit normal.
    static Vec3 Reflect(Vec3 dir, Vec3 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
};

// Unlike Quat, w starts at 0 here, so a default Vec4 is the zero vector.
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Both arguments are required, which makes the caller choose w: with 1, as in
    // Mat4::MultiplyPoint, a matrix's translation column applies; with 0 it drops out.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static const Vec4 Zero, One;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    // Drops w without dividing by it, so a projected point needs its own divide.
    constexpr Vec3 Xyz() const { return {x, y, z}; }

    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4& operator+=(Vec4 o) {
        x += o.x, y += o.y, z += o.z, w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(Vec4 o) {
        x -= o.x, y -= o.y, z -= o.z, w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s) {
        x *= s, y *= s, z *= s, w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s, y /= s, z /= s, w /= s;
        return *this;
    }
    friend constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vec4 operator*(float s, Vec4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    friend constexpr bool operator==(Vec4 a, Vec4 b) = default;

    float SqrLength() const { return x * x + y * y + z * z + w * w; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Scales by the four-component length, w included; this is not the perspective divide.
    Vec4 Normalized() const {
        float len = Length();
        return len > 1e-12f ? Vec4{x / len, y / len, z / len, w / len} : Vec4{};
    }

    static float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vec4 a, Vec4 b) { return (a - b).Length(); }
    static Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
    static Vec4 Min(Vec4 a, Vec4 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
    }
    static Vec4 Max(Vec4 a, Vec4 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
    }
    static Vec4 Scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDelta) {
        Vec4 d = target - current;
        float len = d.Length();
        // The distance includes w, so a change in w uses up part of maxDelta.
        return (len <= maxDelta || len == 0.0f) ? target : current + d * (maxDelta / len);
    }
};

// inline lets every source file that includes this header share one definition, and constexpr
// makes the values usable in constant expressions. The definitions must follow the structs, where
// the types are complete.
inline constexpr Vec2 Vec2::Zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::One{1.0f, 1.0f};
inline constexpr Vec2 Vec2::Up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::Down{0.0f, -1.0f};
inline constexpr Vec2 Vec2::Left{-1.0f, 0.0f};
inline constexpr Vec2 Vec2::Right{1.0f, 0.0f};

inline constexpr Vec3 Vec3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Vec3::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3::Back{0.0f, 0.0f, -1.0f};

inline constexpr Vec4 Vec4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::One{1.0f, 1.0f, 1.0f, 1.0f};

// Compares squares to avoid a square root. Being a bound on length, it is stricter than a
// per-component check: a difference of (1e-5, 1e-5) has squared length 2e-10, above 1e-10, and
// fails at the default. NaN in either vector gives false.
inline bool Approximately(Vec2 a, Vec2 b, float tolerance = 1e-5f) {
    return (a - b).SqrLength() <= tolerance * tolerance;
}
inline bool Approximately(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    return (a - b).SqrLength() <= tolerance * tolerance;
}
// w counts like the other components, so points that differ only in w beyond the tolerance are not
// equal.
inline bool Approximately(Vec4 a, Vec4 b, float tolerance = 1e-5f) {
    return (a - b).SqrLength() <= tolerance * tolerance;
}

}  // namespace Engine
