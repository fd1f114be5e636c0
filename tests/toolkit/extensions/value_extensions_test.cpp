/*
 * Tests free helper functions for collections, vectors and text on plain values, without the
 * engine fixture. Random helpers are checked in two ways: Shuffle against a sequence rebuilt from
 * an equally seeded generator, and the others by seeding the shared generator and testing that
 * each result stays within its bounds. Empty callables, empty collections and null elements are
 * covered beside the ordinary cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/random.h"
#include "toolkit/extensions/collection_extensions.h"
#include "toolkit/extensions/text_extensions.h"
#include "toolkit/extensions/vector_extensions.h"

using namespace StudioWorbel::Tools::Extensions;
using Engine::Vec2;
using Engine::Vec3;

namespace {

TEST(CollectionExtensions, ShuffleFollowsTheSeededGenerator) {
    std::vector<int> items(8);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> expected = items;
    Engine::Rng reference(99);
    // Position i swaps with a draw from i up to 7, and the last position has no choice left, so
    // eight items take seven draws. Shuffle must make the same draws in the same order, or the two
    // sequences part.
    for (int i = 0; i < 7; ++i)
        std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(reference.Range(i, 8))]);

    Engine::Rng rng(99);
    Shuffle(items, rng);
    EXPECT_EQ(items, expected);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    // Sorting shows that nothing was lost or doubled, independently of the expected order.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::vector<int> one{5};
    Shuffle(one, rng);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(CollectionExtensions, FindAndFriends) {
    std::vector<int> items{4, 8, 15};
    EXPECT_EQ(FindIndex<int>(items, [](const int& v) { return v > 5; }), 1);
    EXPECT_EQ(FindIndex<int>(items, [](const int& v) { return v > 50; }), -1);
    // An empty predicate matches nothing, giving the same -1 as a failed search.
    EXPECT_EQ(FindIndex<int>(items, {}), -1);
    ASSERT_NE(Find<int>(items, [](const int& v) { return v == 15; }), nullptr);
    EXPECT_EQ(Find<int>(items, [](const int& v) { return v == 16; }), nullptr);
    Swap(items, 0, 2);
    EXPECT_EQ(items, (std::vector<int>{15, 8, 4}));
    EXPECT_TRUE(Contains(items, 8));
    int sum = 0;
    // Elements are passed by reference, so a callable could also change them; here 15 + 8 + 4 =
    // 27.
    ForEach<int>(items, [&sum](int& v) { sum += v; });
    ForEach<int>(items, {});
    EXPECT_EQ(sum, 27);
    Engine::Random::InitState(3);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Contains(items, GetRandom(items)));
    std::vector<int> empty;
    // There is no element to return a reference or copy of, so an empty collection throws.
    EXPECT_THROW(GetRandom(empty), std::out_of_range);
}

// The virtual destructor makes the class polymorphic, which a run-time class check through Shape*
// requires.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Square : Shape {};

TEST(CollectionExtensions, IsOfLooksForTheClass) {
    Circle c;
    Square s;
    std::vector<Shape*> shapes{&s, nullptr, &c};
    // One matching element is enough, wherever it stands; the null before it must not end the
    // search.
    EXPECT_TRUE(IsOf<Circle>(shapes));
    std::vector<Shape*> squares{&s};
    EXPECT_FALSE(IsOf<Circle>(squares));

    // Empty handles and null smart pointers are skipped, never dereferenced.
    std::vector<Engine::Ref<Engine::Object>> empty(2);
    EXPECT_FALSE(IsOf<Engine::Object>(empty));
    std::vector<std::shared_ptr<Shape>> owned{nullptr, std::make_shared<Circle>()};
    EXPECT_TRUE(IsOf<Circle>(owned));
    EXPECT_FALSE(IsOf<Square>(owned));
}

TEST(VectorExtensions, SwizzlesAnglesAndRanges) {
    const Vec3 p{1, 2, 3};
    EXPECT_EQ(xy(p), Vec2(1, 2));
    EXPECT_EQ(xz(p), Vec2(1, 3));
    // With two extra values the named components are replaced and the third is kept: (1, 2, 3)
    // keeps y = 2 here and z = 3 in the next line.
    EXPECT_EQ(xz(p, 7, 9), Vec3(7, 2, 9));
    EXPECT_EQ(xy(p, 7, 9), Vec3(7, 9, 3));
    // Positive angles turn from +x towards +y. The tolerance is needed because the cosine of 90
    // degrees does not come out as exactly zero in floats.
    EXPECT_TRUE(Approximate(Rotate(Vec2(1, 0), 90), Vec2(0, 1), 1e-5f));
    EXPECT_FLOAT_EQ(LocalAngle(Vec2(-1, 0)), 180.0f);
    EXPECT_FLOAT_EQ(LocalAngleRad(Vec2(0, 2)), Engine::Mathf::Pi / 2);
    EXPECT_FALSE(Approximate(Vec3(0, 0, 0), Vec3(0, 0.2f, 0), 0.1f));
    Engine::Random::InitState(11);
    for (int i = 0; i < 30; ++i) {
        // The x bounds are given as 5 and 1, so each component must order its own pair; equal
        // bounds, as in z, give exactly that value.
        const Vec3 r = RandomRange(Vec3(5, -1, 0), Vec3(1, 1, 0));  // smaller end first per component
        EXPECT_GE(r.x, 1.0f);
        EXPECT_LE(r.x, 5.0f);
        EXPECT_GE(r.y, -1.0f);
        EXPECT_LE(r.y, 1.0f);
        EXPECT_EQ(r.z, 0.0f);
    }
}

TEST(TextExtensions, NearlyEqualsAndRemoveWhitespace) {
    // Equal values pass even with zero tolerance, which a plain strict less-than on the difference
    // would refuse.
    EXPECT_TRUE(NearlyEquals(1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(NearlyEquals(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(NearlyEquals(1.0f, 1.2f, 0.1f));
    EXPECT_EQ(RemoveWhitespace(" a b\tc\r\n"), "abc");
}

}  // namespace
