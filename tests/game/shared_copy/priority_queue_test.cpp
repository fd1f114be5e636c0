#include <gtest/gtest.h>

#include <vector>

#include "game/shared_copy/priority_queue.h"

using namespace StudioWorbel::WorbelColors;

namespace {

struct Numbered : IPrioritizable<Numbered> {
    int number;
    explicit Numbered(int n) : number(n) {}
    int Prioritize(const Numbered& other) const override { return number - other.number; }
};

TEST(GamePriorityQueue, EqualPrioritiesLeaveInArrivalOrder) {
    Numbered firstTwo(2), one(1), secondTwo(2);
    PriorityQueue<Numbered> queue({&firstTwo, nullptr, &one, &secondTwo});
    EXPECT_EQ(queue.Count(), 3) << "empty elements are skipped";
    EXPECT_EQ(queue.Peek(), &one);
    EXPECT_EQ(queue.Pop(), &one);
    EXPECT_EQ(queue.Pop(), &firstTwo);
    EXPECT_EQ(queue.Pop(), &secondTwo);
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.Peek(), nullptr);

    Numbered zero(0), three(3);
    queue.Push({&three, &zero, &firstTwo});
    EXPECT_TRUE(queue.Remove(&firstTwo));
    EXPECT_FALSE(queue.Remove(&firstTwo));
    EXPECT_EQ(queue.list, (std::vector<Numbered*>{&zero, &three}));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
