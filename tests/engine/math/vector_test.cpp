/*
 * Checks vector arithmetic on small inputs whose results can be worked out by hand. Exact equality
 * is used where the expected result is exact, and a tolerance where rounding may enter. Zero
 * vectors are passed in several places to fix a defined result instead of NaN.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Vector, HandednessAndBasics) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right, Vec3::Up), Vec3::Forward);  // left-handed
    EXPECT_EQ(Vec3::Cross(Vec3::Up, Vec3::Forward), Vec3::Right);
    EXPECT_EQ(Vec3::Dot(Vec3{1, 2, 3}, Vec3{4, 5, 6}), 32.0f);
    EXPECT_EQ((Vec3{3, 4, 0}).Length(), 5.0f);
    EXPECT_EQ(Vec3::Zero.Normalized(), Vec3::Zero);
    EXPECT_EQ(Vec2::Zero.Normalized(), Vec2::Zero);
    EXPECT_TRUE(Approximately((Vec3{0, 0, 7}).Normalized(), Vec3::Forward));
    EXPECT_EQ(Vec3::Scale(Vec3{1, 2, 3}, Vec3{2, 3, 4}), (Vec3{2, 6, 12}));
    EXPECT_EQ(Vec3::Min(Vec3{1, 5, 3}, Vec3{2, 3, 4}), (Vec3{1, 3, 3}));
    EXPECT_EQ(Vec3::Distance(Vec3::Zero, Vec3{0, 3, 4}), 5.0f);
}

TEST(Vector, LerpClampsAndMoveTowardsStops) {
    EXPECT_EQ(Vec3::Lerp(Vec3::Zero, Vec3::One, 2.0f), Vec3::One);
    EXPECT_EQ(Vec3::Lerp(Vec3::Zero, Vec3::One, -1.0f), Vec3::Zero);
    EXPECT_EQ(Vec3::LerpUnclamped(Vec3::Zero, Vec3::One, 2.0f), (Vec3{2, 2, 2}));
    EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero, Vec3{10, 0, 0}, 3.0f), (Vec3{3, 0, 0}));
    // The target is 1 away and the step is 3, so the move ends on the target without overshooting.
    EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero, Vec3{1, 0, 0}, 3.0f), (Vec3{1, 0, 0}));
}

TEST(Vector, AnglesProjectionReflection) {
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Right, Vec3::Forward), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Right, Vec3::Left), 180.0f);
    EXPECT_EQ(Vec3::Angle(Vec3::Zero, Vec3::Left), 0.0f);
    EXPECT_FLOAT_EQ(Vec2::Angle(Vec2::Up, Vec2{1, 1}), 45.0f);
    // The normal has length 5, so its length must be divided out: 10 / 25 * 5 removes exactly the
    // 2 on Y.
    EXPECT_TRUE(Approximately(Vec3::ProjectOnPlane(Vec3{1, 2, 3}, Vec3{0, 5, 0}), Vec3{1, 0, 3}));
    EXPECT_EQ(Vec3::ProjectOnPlane(Vec3{1, 2, 3}, Vec3::Zero), (Vec3{1, 2, 3}));
    EXPECT_EQ(Vec3::Reflect(Vec3{1, -1, 0}, Vec3::Up), (Vec3{1, 1, 0}));
    // Together these two lines place the default tolerance between a difference of 0.000001 and
    // one of 0.001.
    EXPECT_TRUE(Approximately(Vec3{1, 1, 1}, Vec3{1, 1, 1.000001f}));
    EXPECT_FALSE(Approximately(Vec3{1, 1, 1}, Vec3{1, 1, 1.001f}));
}

}  // namespace
}  // namespace Engine
