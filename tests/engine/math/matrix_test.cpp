/*
 * Checks the 4x4 matrix type by sending known points through matrices and comparing the results.
 * The tests start from storage layout and go on to combined transforms, inverses, projections and
 * the view matrix, each with locally built values. The projection and view checks share one
 * convention: the camera looks along +Z, and depth maps to -1 at the near plane and 1 at the far
 * plane.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Matrix, ColumnMajorLayout) {
    const Mat4 t = Mat4::Translate(Vec3{1, 2, 3});
    // OpenGL expects the translation in elements 12..14.
    EXPECT_EQ(t.data()[12], 1.0f);
    EXPECT_EQ(t.data()[13], 2.0f);
    EXPECT_EQ(t.data()[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.Transposed()(3, 0), 1.0f);
    EXPECT_EQ(t.MultiplyPoint3x4(Vec3::Zero), (Vec3{1, 2, 3}));
    EXPECT_EQ(t.MultiplyVector(Vec3::One), Vec3::One);  // directions ignore translation
}

TEST(Matrix, TrsAppliesScaleThenRotationThenTranslation) {
    const Mat4 m = Mat4::TRS(Vec3{10, 0, 0}, Quat::Euler(0, 90, 0), Vec3{2, 1, 1});
    // Scale makes +X (2, 0, 0), the 90 degree yaw turns that to (0, 0, -2), and the translation
    // gives (10, 0, -2). Rotating before scaling would leave z at -1.
    EXPECT_TRUE(Approximately(m.MultiplyPoint3x4(Vec3::Right), Vec3{10, 0, -2}));
    EXPECT_TRUE(Approximately(m, Mat4::Translate(Vec3{10, 0, 0}) * Mat4::Rotate(Quat::Euler(0, 90, 0)) *
                                     Mat4::Scale(Vec3{2, 1, 1})));
}

TEST(Matrix, InverseTimesMatrixIsIdentity) {
    const Mat4 cases[] = {
        Mat4::TRS(Vec3{1, -2, 3}, Quat::Euler(30, 60, 90), Vec3{2, 0.5f, 3}),
        Mat4::Perspective(60.0f, 1.5f, 0.1f, 100.0f),
        Mat4::Ortho(-4, 4, -3, 3, 0.5f, 20.0f) * Mat4::LookAt(Vec3{3, 4, 5}, Vec3::Zero),
    };
    for (const Mat4& m : cases) {
        EXPECT_TRUE(Approximately(m.Inverse() * m, Mat4::Identity, 1e-4f));
        EXPECT_TRUE(Approximately(m * m.Inverse(), Mat4::Identity, 1e-4f));
    }
    Mat4 out = Mat4::Identity;
    // A zero scale on Y makes the determinant 0, so no inverse exists. TryInverse reports this by
    // its result, while Inverse returns the zero matrix.
    EXPECT_FALSE(Mat4::Scale(Vec3{1, 0, 1}).TryInverse(out));
    EXPECT_EQ(out, Mat4::Identity);  // untouched
    EXPECT_EQ(Mat4::Scale(Vec3{1, 0, 1}).Inverse(), Mat4::Zero);
    EXPECT_FLOAT_EQ(Mat4::Scale(Vec3{2, 3, 4}).Determinant(), 24.0f);
}

TEST(Matrix, PerspectiveMapsNearAndFarToClipDepth) {
    const float n = 0.3f, f = 50.0f;
    const Mat4 p = Mat4::Perspective(60.0f, 16.0f / 9.0f, n, f);
    EXPECT_NEAR(p.MultiplyPoint(Vec3{0, 0, n}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vec3{0, 0, f}).z, 1.0f, 1e-5f);
    // Depth is not linear in distance: at z = 10 this is 50.3 / 49.7 - 30 / 497, about 0.952, so a
    // fifth of the way out already lies close to 1.
    EXPECT_NEAR(p.MultiplyPoint(Vec3{0.5f, 0.5f, 10}).z, (f + n) / (f - n) - 2 * f * n / ((f - n) * 10),
                1e-5f);
    // The top edge of the frustum (half the vertical field of view) lands on y = 1; +X stays right.
    const float y = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    EXPECT_NEAR(p.MultiplyPoint(Vec3{0, y, 10}).y, 1.0f, 1e-5f);
    EXPECT_GT(p.MultiplyPoint(Vec3{1, 0, 10}).x, 0.0f);
    EXPECT_GT((p * Vec4{0, 0, 10, 1}).w, 0.0f);  // in front of the camera is w > 0

    const Mat4 o = Mat4::Ortho(-2, 2, -1, 1, n, f);
    EXPECT_TRUE(Approximately(o.MultiplyPoint(Vec3{-2, -1, n}), Vec3{-1, -1, -1}));
    EXPECT_TRUE(Approximately(o.MultiplyPoint(Vec3{2, 1, f}), Vec3{1, 1, 1}));
}

TEST(Matrix, LookAtIsTheInverseCameraTransform) {
    const Vec3 eye{3, 4, -5}, target{0, 1, 2};
    const Mat4 view = Mat4::LookAt(eye, target);
    EXPECT_TRUE(Approximately(view.MultiplyPoint3x4(eye), Vec3::Zero, 1e-5f));
    const Vec3 t = view.MultiplyPoint3x4(target);
    EXPECT_NEAR(t.x, 0.0f, 1e-5f);
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.z, Vec3::Distance(eye, target), 1e-5f);  // ahead, along +Z
    // Building the camera's own transform separately ties LookAt to LookRotation and TRS, so a
    // change of convention in one of them shows up here.
    const Mat4 camera = Mat4::TRS(eye, Quat::LookRotation(target - eye), Vec3::One);
    EXPECT_TRUE(Approximately(view, camera.Inverse(), 1e-5f));
}

}  // namespace
}  // namespace Engine
