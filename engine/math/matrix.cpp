/*
 * Builds and inverts 4x4 matrices from 2x2 minors and closed-form camera formulas. Determinant and
 * TryInverse share one set of twelve minors, so the singularity test and the inverse rest on the
 * same products, and Inverse wraps TryInverse. Perspective, Ortho and LookAt fill in a fresh
 * matrix by (row, col), relying on Mat4 starting out all zero.
 */
#include "engine/math/matrix.h"

#include <cmath>

namespace Engine {

namespace {

// Cofactor expansion by 2x2 minors of the top and bottom row pairs.
struct Minors {
    // The s values come from rows 0 and 1, the c values from rows 2 and 3, both in column-pair
    // order 01, 02, 03, 12, 13, 23. ComputeMinors fills them by position, so the two orders must
    // match.
    float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
};

Minors ComputeMinors(const Mat4& a) {
    auto e = [&](int r, int c) { return a(r, c); };
    return {e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1), e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2),
            e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3), e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2),
            e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3), e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3),
            e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1), e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2),
            e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3), e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2),
            e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3), e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3)};
}

float DeterminantOf(const Minors& k) {
    // Each top minor meets the bottom minor of the other two columns, so indices add up to 5. For
    // diag(2, 3, 4, 5), s0 = 6 and c5 = 20 give 120.
    return k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
}

}  // namespace

float Mat4::Determinant() const {
    return DeterminantOf(ComputeMinors(*this));
}

bool Mat4::TryInverse(Mat4& out) const {
    const Minors k = ComputeMinors(*this);
    const float det = DeterminantOf(k);
    if (!(std::fabs(det) > 1e-30f)) return false;  // also rejects NaN
    const float inv = 1.0f / det;
    auto e = [&](int r, int c) { return (*this)(r, c); };
    Mat4 r;
    // Transposed cofactors over the determinant: result columns 0 and 1 use the c minors, columns
    // 2 and 3 the s minors.
    r(0, 0) = (e(1, 1) * k.c5 - e(1, 2) * k.c4 + e(1, 3) * k.c3) * inv;
    r(0, 1) = (-e(0, 1) * k.c5 + e(0, 2) * k.c4 - e(0, 3) * k.c3) * inv;
    r(0, 2) = (e(3, 1) * k.s5 - e(3, 2) * k.s4 + e(3, 3) * k.s3) * inv;
    r(0, 3) = (-e(2, 1) * k.s5 + e(2, 2) * k.s4 - e(2, 3) * k.s3) * inv;
    r(1, 0) = (-e(1, 0) * k.c5 + e(1, 2) * k.c2 - e(1, 3) * k.c1) * inv;
    r(1, 1) = (e(0, 0) * k.c5 - e(0, 2) * k.c2 + e(0, 3) * k.c1) * inv;
    r(1, 2) = (-e(3, 0) * k.s5 + e(3, 2) * k.s2 - e(3, 3) * k.s1) * inv;
    r(1, 3) = (e(2, 0) * k.s5 - e(2, 2) * k.s2 + e(2, 3) * k.s1) * inv;
    r(2, 0) = (e(1, 0) * k.c4 - e(1, 1) * k.c2 + e(1, 3) * k.c0) * inv;
    r(2, 1) = (-e(0, 0) * k.c4 + e(0, 1) * k.c2 - e(0, 3) * k.c0) * inv;
    r(2, 2) = (e(3, 0) * k.s4 - e(3, 1) * k.s2 + e(3, 3) * k.s0) * inv;
    r(2, 3) = (-e(2, 0) * k.s4 + e(2, 1) * k.s2 - e(2, 3) * k.s0) * inv;
    r(3, 0) = (-e(1, 0) * k.c3 + e(1, 1) * k.c1 - e(1, 2) * k.c0) * inv;
    r(3, 1) = (e(0, 0) * k.c3 - e(0, 1) * k.c1 + e(0, 2) * k.c0) * inv;
    r(3, 2) = (-e(3, 0) * k.s3 + e(3, 1) * k.s1 - e(3, 2) * k.s0) * inv;
    r(3, 3) = (e(2, 0) * k.s3 - e(2, 1) * k.s1 + e(2, 2) * k.s0) * inv;
    // Written only on success and only after the last read, so out may be the matrix being
    // inverted.
    out = r;
    return true;
}

Mat4 Mat4::Inverse() const {
    Mat4 r;
    return TryInverse(r) ? r : Zero;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 the row is 2z - 3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
    // Equal near and far would divide by zero.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;  // w = view z: the camera looks down +Z
    return r;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // If eye equals target this is the identity rotation, leaving a pure translation by -eye.
    const Quat rot = Quat::LookRotation(target - eye, up);
    // The rotation's axes are orthonormal, so the inverse is the transposed rotation and -R^T * eye.
    const Vec3 r = rot * Vec3::Right, u = rot * Vec3::Up, f = rot * Vec3::Forward;
    // Identity supplies the bottom row 0, 0, 0, 1, which the lines below leave alone.
    Mat4 v = Identity;
    v(0, 0) = r.x, v(0, 1) = r.y, v(0, 2) = r.z, v(0, 3) = -Vec3::Dot(r, eye);
    v(1, 0) = u.x, v(1, 1) = u.y, v(1, 2) = u.z, v(1, 3) = -Vec3::Dot(u, eye);
    v(2, 0) = f.x, v(2, 1) = f.y, v(2, 2) = f.z, v(2, 3) = -Vec3::Dot(f, eye);
    return v;
}

}  // namespace Engine
