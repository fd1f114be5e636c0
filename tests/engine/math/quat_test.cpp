/*
 * Checks quaternion rotations mainly by turning known vectors and comparing where they land, which
 * pins down the axis directions and the order of composition. Further tests read Euler angles
 * back, compare rotations with matrices, and drive interpolation past its endpoints. Angles are in
 * degrees, and comparisons allow for one rotation having several Euler readings and two
 * quaternions of opposite sign.
 */
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include "engine/math/matrix.h"

namespace Engine {
namespace {

// Streams both vectors on failure, because the boolean result of Approximately would not show
// which component is off.
void ExpectVecNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_TRUE(Approximately(actual, expected, tol))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Difference of two angles in degrees, modulo 360.
float AngleGap(float a, float b) {
    // The absolute value drops the direction of the difference, so an input of -0.01 read back as
    // 359.99 counts as a gap near 0 instead of 360.
    return std::fabs(Mathf::DeltaAngle(a, b));
}

TEST(Quat, AxisConventions) {
    ExpectVecNear(Quat::Euler(0, 90, 0) * Vec3::Forward, Vec3::Right);  // yaw right
    ExpectVecNear(Quat::Euler(90, 0, 0) * Vec3::Forward, Vec3::Down);   // positive pitch looks down
    ExpectVecNear(Quat::Euler(0, 0, 90) * Vec3::Right, Vec3::Up);       // roll
    ExpectVecNear(Quat::AngleAxis(90, Vec3::Up) * Vec3::Forward, Vec3::Right);
    // A zero axis has no direction to turn about, so the result is the exact identity and not a
    // quaternion of NaNs.
    EXPECT_EQ(Quat::AngleAxis(30, Vec3::Zero), Quat::Identity);
}

TEST(Quat, EulerAppliesRollThenPitchThenYaw) {
    const float cases[][3] = {{30, 40, 50}, {-20, 170, 5}, {80, -60, 120}, {10, 350, 359}};
    for (const auto& c : cases) {
        // The rightmost factor acts first, so the product reads backwards: roll c[2] about Z,
        // pitch c[0] about X, then yaw c[1] about Y.
        const Quat composed = Quat::AngleAxis(c[1], Vec3::Up) * Quat::AngleAxis(c[0], Vec3::Right) *
                              Quat::AngleAxis(c[2], Vec3::Forward);
        EXPECT_TRUE(Approximately(Quat::Euler(c[0], c[1], c[2]), composed))
            << c[0] << " " << c[1] << " " << c[2];
    }
    // The roll must be applied first: roll 90 then yaw 90 takes +X to +Y (the yaw leaves Y alone).
    ExpectVecNear(Quat::Euler(0, 90, 90) * Vec3::Right, Vec3::Up);
}

TEST(Quat, EulerAnglesRoundTrip) {
    // Pitch within [0, 90) or (270, 360) has a unique reading; the rest read back as the same rotation.
    const float cases[][3] = {{0, 0, 0},
                              {0.01f, 0.02f, 0.03f},
                              {359.99f, 359.98f, 359.97f},
                              {-0.01f, -0.02f, -0.03f},
                              {30, 40, 50},
                              {-45, 200, -170},
                              {85, 10, 20},
                              {275, 300, 1},
                              {0, 359.5f, 0},
                              {0, 0, 0.5f},
                              {1, 180, 0},
                              {360, 720, -360}};
    for (const auto& c : cases) {
        const Vec3 e = Quat::Euler(c[0], c[1], c[2]).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict, so a full turn such as the {360, 720, -360} case has to
            // read back as 0 and not as 360.
            EXPECT_LT(e[i], 360.0f);
            EXPECT_LT(AngleGap(e[i], c[i]), 2e-3f)
                << "axis " << i << " of " << c[0] << " " << c[1] << " " << c[2];
        }
    }
    // Pitch past the pole is read from the other side: (120, 30, 40) is the same rotation as (60,
    // 210, 220). At exactly 90 or -90, yaw and roll turn about one line and can be traded for each
    // other. The loop therefore compares rebuilt rotations, not the single angles.
    const float folded[][3] = {{120, 30, 40}, {90, 30, 0}, {-90, 45, 20}, {200, 10, 10}};
    for (const auto& c : folded) {
        const Quat q = Quat::Euler(c[0], c[1], c[2]);
        const Vec3 e = q.EulerAngles();
        EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f) << e.x;
        EXPECT_TRUE(Approximately(Quat::Euler(e), q, 1e-5f)) << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST(Quat, LookRotationOfKnownDirections) {
    EXPECT_TRUE(Approximately(Quat::LookRotation(Vec3::Forward), Quat::Identity));
    EXPECT_TRUE(Approximately(Quat::LookRotation(Vec3::Right), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(Approximately(Quat::LookRotation(Vec3::Back), Quat::Euler(0, 180, 0)));
    // Looking straight down is parallel to the world's vertical, so a different up vector is
    // passed to fix the roll.
    EXPECT_TRUE(Approximately(Quat::LookRotation(Vec3::Down, Vec3::Forward), Quat::Euler(90, 0, 0)));
    // Up given sideways rolls the view.
    const Quat rolled = Quat::LookRotation(Vec3::Forward, Vec3::Left);
    ExpectVecNear(rolled * Vec3::Up, Vec3::Left);
    // An arbitrary direction: +Z lands on it and +Y stays in the vertical plane, above the horizon.
    const Vec3 dir = Vec3{1, -2, 3}.Normalized();
    const Quat q = Quat::LookRotation(dir);
    ExpectVecNear(q * Vec3::Forward, dir);
    EXPECT_NEAR((q * Vec3::Right).y, 0.0f, 1e-6f);
    // A level right vector alone would also fit a view turned upside down; the sign of the up
    // vector rules that out.
    EXPECT_GT((q * Vec3::Up).y, 0.0f);
    // Degenerate input does not produce NaNs.
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero), Quat::Identity);
    // Direction and up are parallel, which leaves the roll undetermined, so just the forward
    // direction is checked.
    ExpectVecNear(Quat::LookRotation(Vec3::Up, Vec3::Up) * Vec3::Forward, Vec3::Up);
}

TEST(Quat, RotationMatchesTrsMatrix) {
    const Quat q = Quat::Euler(25, -70, 130);
    // Unit scale keeps the matrix a pure rotation plus offset; with another scale, MultiplyVector
    // would no longer equal q * v.
    const Mat4 m = Mat4::TRS(Vec3{1, 2, 3}, q, Vec3::One);
    const Vec3 vs[] = {Vec3::Right, Vec3::Up, Vec3::Forward, Vec3{0.3f, -4, 2}};
    for (Vec3 v : vs) {
        ExpectVecNear(m.MultiplyVector(v), q * v);
        ExpectVecNear(m.MultiplyPoint3x4(v), q * v + Vec3{1, 2, 3});
    }
}

TEST(Quat, CompositionInverseAngle) {
    const Quat a = Quat::Euler(10, 20, 30), b = Quat::Euler(-40, 5, 60);
    const Vec3 v{1, 2, 3};
    ExpectVecNear((a * b) * v, a * (b * v));
    ExpectVecNear(a.Inverse() * (a * v), v);
    // The axis has length sqrt(2), so the angle comes out as 70 only if AngleAxis normalizes its
    // axis.
    EXPECT_NEAR(Quat::Angle(Quat::Identity, Quat::AngleAxis(70, Vec3{1, 1, 0})), 70.0f, 1e-3f);
    // Negating all four components leaves the rotation unchanged, so the angle must be 0 and not
    // 360.
    EXPECT_NEAR(Quat::Angle(a, Quat{-a.x, -a.y, -a.z, -a.w}), 0.0f, 1e-3f);
    EXPECT_EQ((Quat{0, 0, 0, 0}).Normalized(), Quat::Identity);
}

TEST(Quat, FromToRotation) {
    ExpectVecNear(Quat::FromToRotation(Vec3::Forward, Vec3::Up) * Vec3::Forward, Vec3::Up);
    const Vec3 from = Vec3{1, 2, -1}, to = Vec3{-3, 0.5f, 2};
    ExpectVecNear(Quat::FromToRotation(from, to) * from.Normalized(), to.Normalized());
    // For opposite vectors the cross product is zero and gives no axis, so this case needs one
    // chosen perpendicular to the input.
    ExpectVecNear(Quat::FromToRotation(Vec3::Right, Vec3::Left) * Vec3::Right, Vec3::Left);  // half turn
    EXPECT_EQ(Quat::FromToRotation(Vec3::Up, Vec3::Up), Quat::Identity);
}

TEST(Quat, SlerpAndNlerpEndpointsClampAndShortArc) {
    const Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 100, 0);
    // Both functions share a signature, so one loop holds them to the same endpoint, clamping and
    // short-arc rules.
    for (auto lerp : {&Quat::Slerp, &Quat::Nlerp}) {
        EXPECT_TRUE(Approximately(lerp(a, b, 0.0f), a));
        EXPECT_TRUE(Approximately(lerp(a, b, 1.0f), b));
        EXPECT_TRUE(Approximately(lerp(a, b, -2.0f), a));
        EXPECT_TRUE(Approximately(lerp(a, b, 3.0f), b));
        // -b is the same rotation: the path must not take the long way round.
        const Quat mid = lerp(a, Quat{-b.x, -b.y, -b.z, -b.w}, 0.5f);
        // Halfway from yaw 10 to yaw 100 is 55; the long way round would give 235.
        EXPECT_NEAR(mid.EulerAngles().y, 55.0f, 1e-3f);
    }
    // A quarter of the 90 degree arc is 22.5, added to 10. Nlerp is left out because it does not
    // keep a constant speed: it would read about 31.6 here.
    EXPECT_NEAR(Quat::Slerp(a, b, 0.25f).EulerAngles().y, 32.5f, 1e-3f);  // constant speed
    // Across 350 -> 10 the short arc passes through 0.
    const Quat m = Quat::Slerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f);
    EXPECT_LT(AngleGap(m.EulerAngles().y, 0.0f), 1e-3f);
}

TEST(Quat, RotateTowardsStopsAtTarget) {
    const Quat from = Quat::Identity, to = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 30.0f)), 30.0f, 1e-2f);
    // A step of 120 exceeds the 90 degrees remaining, so the target itself comes back and exact
    // equality holds.
    EXPECT_EQ(Quat::RotateTowards(from, to, 120.0f), to);
}

}  // namespace
}  // namespace Engine
