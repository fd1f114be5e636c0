/*
 * Checks the scalar helpers for rounding, angles and interpolation, mostly at the values where a
 * simple formula would go wrong: exact halves, the wrap at a full turn, factors out of range and
 * ranges of zero length.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Mathf, RoundHalfToEvenTable) {
    struct Case {
        float in;
        float out;
    };
    // Exact halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The
    // values just beside 2.5 round normally.
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},    {-0.5f, -0.0f},
                          {-1.5f, -2.0f}, {-2.5f, -2.0f}, {-3.5f, -4.0f}, {2.4999f, 2.0f}, {2.5001f, 3.0f},
                          {-2.6f, -3.0f}, {7.0f, 7.0f},   {1e8f, 1e8f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfToEven(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, AnglesWrapTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // The short way from 350 to 10 is +20, and half of it gives 360. The result is not wrapped
    // back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle180(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle180(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle180(720.0f + 45.0f), 45.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle360(-90.0f), 270.0f);
    // Adding 360 to so small a negative number rounds to exactly 360 in float, so that result has
    // to be folded to 0.
    EXPECT_EQ(Mathf::WrapAngle360(-1e-9f), 0.0f);  // never 360
    EXPECT_FLOAT_EQ(Mathf::Atan2Deg(1.0f, 0.0f), 90.0f);
}

TEST(Mathf, InterpolationAndLoops) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would mean dividing by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 2.0f), 1.5f);
    // The value climbs to 2 and turns back, so an input of 3 is 1 past the turn and gives 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

}  // namespace
}  // namespace Engine
