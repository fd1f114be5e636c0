// 4x4 float matrix for transforms and projections.
//
// Storage is column-major: element (row, col) lives at m[col * 4 + row], so data() can be handed to
// the GPU as is (a mat4 uniform, not transposed). Vectors are columns and multiply on
// the right: M * v. Composition reads right to left: (A * B) applies B first.
//
// Spaces: world and view space are left-handed, +X right, +Y up, +Z forward; the camera looks down
// +Z of its view space. Perspective and Ortho map that view space to OpenGL clip space, with depth
// at the near plane -> -1 and at the far plane -> +1 after the divide by w (w = view z). LookAt builds
// the view matrix (world -> view), the inverse of the camera's TRS.
//
//   Mat4 model = Mat4::TRS(position, rotation, scale);
//   Mat4 view  = Mat4::LookAt(eye, target, Vec3::Up);
//   Mat4 proj  = Mat4::Perspective(60.0f, width / height, 0.1f, 100.0f);
//   Mat4 mvp   = proj * view * model;
//   Vec3 p     = model.MultiplyPoint3x4(localPoint);
#pragma once

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/vector.h"

namespace Engine {

struct Mat4 {
    float m[16] = {};  // column-major

    static const Mat4 Identity;
    static const Mat4 Zero;

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }
    float* data() { return m; }

    Vec4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vec4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void SetColumn(int col, Vec4 v) {
        m[col * 4] = v.x, m[col * 4 + 1] = v.y, m[col * 4 + 2] = v.z, m[col * 4 + 3] = v.w;
    }
    // Translation part of an affine matrix.
    Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }

    friend bool operator==(const Mat4& a, const Mat4& b) {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            const float* bc = b.m + c * 4;
            for (int row = 0; row < 4; ++row) {
                r.m[c * 4 + row] =
                    a.m[row] * bc[0] + a.m[4 + row] * bc[1] + a.m[8 + row] * bc[2] + a.m[12 + row] * bc[3];
            }
        }
        return r;
    }
    friend Vec4 operator*(const Mat4& a, Vec4 v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }

    // Full projective transform of a point, divided by the resulting w.
    Vec3 MultiplyPoint(Vec3 p) const {
        Vec4 r = *this * Vec4{p, 1.0f};
        float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
        return {r.x * inv, r.y * inv, r.z * inv};
    }
    // Affine transform of a point (the bottom row is ignored); the fast path for TRS matrices.
    Vec3 MultiplyPoint3x4(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Transforms a direction: the upper 3x3 only, no translation.
    Vec3 MultiplyVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    Mat4 Transposed() const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
        return r;
    }
    float Determinant() const;
    // General inverse. A singular matrix (|determinant| below 1e-30) gives Mat4::Zero; check with
    // TryInverse where that can happen.
    Mat4 Inverse() const;
    bool TryInverse(Mat4& out) const;

    static Mat4 Translate(Vec3 t) {
        Mat4 r = Identity;
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
        return r;
    }
    static Mat4 Scale(Vec3 s) {
        Mat4 r;
        r.m[0] = s.x, r.m[5] = s.y, r.m[10] = s.z, r.m[15] = 1.0f;
        return r;
    }
    static Mat4 Rotate(Quat q) { return TRS(Vec3{}, q, Vec3{1.0f, 1.0f, 1.0f}); }
    // Translate(pos) * Rotate(rot) * Scale(scale): scales, then rotates, then moves.
    static Mat4 TRS(Vec3 pos, Quat rot, Vec3 scale) {
        float xx = rot.x * rot.x, yy = rot.y * rot.y, zz = rot.z * rot.z;
        float xy = rot.x * rot.y, xz = rot.x * rot.z, yz = rot.y * rot.z;
        float wx = rot.w * rot.x, wy = rot.w * rot.y, wz = rot.w * rot.z;
        Mat4 r;
        r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
        r.m[1] = 2.0f * (xy + wz) * scale.x;
        r.m[2] = 2.0f * (xz - wy) * scale.x;
        r.m[4] = 2.0f * (xy - wz) * scale.y;
        r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
        r.m[6] = 2.0f * (yz + wx) * scale.y;
        r.m[8] = 2.0f * (xz + wy) * scale.z;
        r.m[9] = 2.0f * (yz - wx) * scale.z;
        r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
        r.m[12] = pos.x, r.m[13] = pos.y, r.m[14] = pos.z, r.m[15] = 1.0f;
        return r;
    }

    // Perspective projection; fovY in degrees, near and far positive distances along +Z.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // Orthographic projection of the box [left, right] x [bottom, top] x [zNear, zFar] of view space.
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at eye looking at target, +Y of the view towards up.
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3{0.0f, 1.0f, 0.0f});
};

inline constexpr Mat4 Mat4::Identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Mat4 Mat4::Zero{};

inline bool Approximately(const Mat4& a, const Mat4& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
    return true;
}

}  // namespace Engine
