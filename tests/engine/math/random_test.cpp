/*
 * Checks that the random generator is repeatable and that its values stay within bounds. Local
 * generators and the shared static one are both seeded with constants, so the statistical checks
 * give the same outcome on each run with the same generator.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace Engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Rng a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Single draws from two seeds may coincide, so one difference in 100 is enough.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);

    Random::InitState(77);
    const float first = Random::Value();
    const int second = Random::Range(0, 1000);
    // The state is taken between the second and third draws, so restoring it must reproduce the
    // third.
    const Rng::State saved = Random::GetState();
    const float third = Random::Value();
    Random::InitState(77);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), third);
}

TEST(Random, IntRangeExcludesMax) {
    Rng rng(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = rng.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);  // every value in [-2, 3) turns up
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Range(9, 2), 9);
    for (int i = 0; i < 100; ++i) {
        // The span is 4294967295, which fits 32 unsigned bits but would overflow int.
        const int v = rng.Range(INT_MIN, INT_MAX);  // span beyond int
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatsAndShapesWithinBounds) {
    Rng rng(99);
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = rng.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        lo = std::min(lo, v), hi = std::max(hi, v);
        const float u = rng.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(rng.InsideUnitSphere().SqrLength(), 1.0f);
        ASSERT_LE(rng.InsideUnitCircle().SqrLength(), 1.0f);
        ASSERT_NEAR(rng.OnUnitSphere().Length(), 1.0f, 1e-5f);
        ASSERT_NEAR(rng.RotationUniform().SqrLength(), 1.0f, 1e-5f);
    }
    // The lowest 0.1 is 2.5 percent of the range, so about 125 of 5000 draws should fall there.
    EXPECT_LT(lo, -1.4f);  // spread over the whole range
    EXPECT_GT(hi, 2.4f);
    EXPECT_EQ(rng.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace Engine
