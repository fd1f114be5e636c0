/*
 * Evaluates keyframed curves between, on and beyond their keys, and checks how the key list
 * changes under editing. Keys are kept in time order with one key per time, which is what lets an
 * evaluation pick a single segment. Editing calls report the resulting index, or -1 when a key is
 * refused.
 */
#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

TEST(Curve, HermiteBetweenKeys) {
    // h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 at the middle of a 2 s segment:
    // 0.5 * 1 + 0.125 * 2 * 4 + 0.5 * 3 - 0.125 * 2 * (-2) = 3.5.
    const AnimationCurve c{Keyframe{1.0f, 1.0f, 0.0f, 4.0f}, Keyframe{3.0f, 3.0f, -2.0f, 0.0f}};
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 3.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 3.0f);

    // The line runs from 2 at time 0 to 10 at time 4, a slope of 2, so time 1 gives 4 and time 3
    // gives 8.
    const AnimationCurve lin = AnimationCurve::Linear(0.0f, 2.0f, 4.0f, 10.0f);
    EXPECT_FLOAT_EQ(lin.Evaluate(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(lin.Evaluate(3.0f), 8.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 10.0f * (3 * 0.0625f - 2 * 0.015625f));  // smoothstep
}

TEST(Curve, ClampsOutsideAndDegenerateCurves) {
    const AnimationCurve c = AnimationCurve::Linear(1.0f, 5.0f, 2.0f, 7.0f);
    EXPECT_EQ(c.Evaluate(-3.0f), 5.0f);
    EXPECT_EQ(c.Evaluate(9.0f), 7.0f);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), 7.0f);
    EXPECT_EQ(c.Evaluate(-std::numeric_limits<float>::infinity()), 5.0f);
    // NaN compares false with every key time, so it needs a defined result: the first key's value.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 5.0f);

    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
    const AnimationCurve single{Keyframe{2.0f, 4.5f, 1.0f, 1.0f}};
    for (float t : {-1.0f, 2.0f, 3.0f}) EXPECT_EQ(single.Evaluate(t), 4.5f);
    // Both ends fall on the same time, so only one key remains.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 3.0f).Length(), 1);
}

TEST(Curve, KeysStaySortedAndUnique) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c[1].value, 10.0f);
    EXPECT_EQ(c.StartTime(), 0.0f);
    EXPECT_EQ(c.Duration(), 2.0f);
    // The times are 0, 1 and 2. Moving the first to 3 leaves 1, 2 and 3, so the moved key ends at
    // index 2 and index 0 now means time 1.
    EXPECT_EQ(c.MoveKey(0, Keyframe{3.0f, 30.0f}), 2);
    EXPECT_EQ(c.MoveKey(0, Keyframe{2.0f, 0.0f}), -1);  // time taken: key restored
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_EQ(c.Length(), 3);
    c.RemoveKey(7);  // out of range is ignored
    EXPECT_EQ(c.Length(), 3);
}

// An infinite outgoing tangent holds the left key's value for the whole segment. The curve jumps
// to 5 exactly at the next key and not before.
TEST(Curve, InfiniteTangentSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve c{Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f}};
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

}  // namespace
}  // namespace Engine
