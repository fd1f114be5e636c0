/*
 * Exercises four toolkit types: a stack with removal by value, a queue of borrowed pointers
 * ordered by Prioritize, a message pool addressed by channel name, and a slider with a chosen
 * range. The stack, queue and slider tests work on local objects alone, while the pool tests run
 * on EngineTest and reach their pool through Instance(). Pool handlers write into locals of the
 * test, so results are read from those locals once SendMessage has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/random.h"
#include "support/engine_fixture.h"
#include "toolkit/containers/message_pool.h"
#include "toolkit/containers/min_max_slider.h"
#include "toolkit/containers/priority_queue.h"
#include "toolkit/containers/stack_list.h"

using namespace StudioWorbel::Tools;

namespace {

TEST(StackList, LastInFirstOutWithDuplicatesAndRemoval) {
    StackList<int> s;
    EXPECT_THROW(s.Peek(), std::out_of_range);
    EXPECT_THROW(s.Pop(), std::out_of_range);
    for (int v : {1, 2, 1, 3}) s.Push(v);
    EXPECT_EQ(s.Peek(), 3);
    // 1, 2, 1, 3 becomes 2, 1, 3, and iteration runs from the bottom of the stack to the top.
    EXPECT_TRUE(s.Remove(1));  // the oldest 1
    EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{2, 1, 3}));
    EXPECT_FALSE(s.Remove(7));
    EXPECT_EQ(s.Pop(), 3);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_TRUE(s.Contains(1));
}

struct Pose : IPrioritizable<Pose> {
    int order;
    std::string tag;
    Pose(int o, std::string t) : order(o), tag(std::move(t)) {}
    // A negative result puts this pose first: order 0 against 2 gives -2. Zero is a tie, which the
    // queue settles by insertion order.
    int32_t Prioritize(const Pose& other) const override { return order - other.order; }
};

TEST(PriorityQueue, AscendingAndStableForEqualPriorities) {
    Pose a(2, "2a"), b(1, "1"), c(2, "2b"), d(0, "0");
    // The null must not be stored: the loop below stops at the first null from Pop, so a queued
    // one would cut the order short.
    PriorityQueue<Pose> q({&a, nullptr, &b, &c});
    q.Push(&d);
    std::vector<std::string> order;
    while (Pose* p = q.Pop()) order.push_back(p->tag);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2a", "2b"}));
    EXPECT_EQ(q.Peek(), nullptr);
    q.Push({&a, &c});
    EXPECT_TRUE(q.Remove(&a));
    EXPECT_FALSE(q.Remove(&b));
    EXPECT_EQ(q.Count(), 1);
}

struct ScoreArgs : MessageArgs {
    int score = 0;
};

struct Hud {
    std::vector<std::string>* calls;
    std::string name;
    void OnScore(const MessageArgs& args) {
        // The cast is unchecked, so this handler may only sit on a channel whose sender passes
        // ScoreArgs.
        calls->push_back(name + ":" + std::to_string(static_cast<const ScoreArgs&>(args).score));
    }
};

class MessagePoolTest : public EngineTest {};

TEST_F(MessagePoolTest, SendsInRegistrationOrderAndUnregistersByIdentity) {
    using Watcher = MessagePool::Watcher;
    std::vector<std::string> calls;
    Hud first{&calls, "first"}, second{&calls, "second"};
    auto pool = MessagePool::Instance();
    pool->Register("score", Watcher::Bind(&first, &Hud::OnScore));
    pool->Register("score", Watcher::Bind(&second, &Hud::OnScore));
    ScoreArgs args;
    args.score = 3;
    pool->SendMessage("score", args);
    pool->SendMessage("nobody", args);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:3", "second:3"}));

    // A newly bound Watcher removes the earlier one, so the match is on what was bound, not on the
    // Watcher object.
    EXPECT_TRUE(pool->UnRegister("score", Watcher::Bind(&first, &Hud::OnScore)));
    // Not on that channel, whether the channel exists or not.
    EXPECT_FALSE(pool->UnRegister("score", Watcher::Bind(&first, &Hud::OnScore)));
    EXPECT_FALSE(pool->UnRegister("never", Watcher::Bind(&second, &Hud::OnScore)));
    calls.clear();
    pool->SendMessage("score", args);
    EXPECT_EQ(calls, (std::vector<std::string>{"second:3"}));
}

TEST_F(MessagePoolTest, FreeCallablesAreRemovedByTheirKey) {
    int hits = 0;
    int key = 0;
    auto pool = MessagePool::Instance();
    pool->Register("tick", MessagePool::Watcher(&key, [&hits](const MessageArgs&) { ++hits; }));
    pool->SendMessage("tick");
    // The callable here is empty, so only the address of key can make the match.
    EXPECT_TRUE(pool->UnRegister("tick", MessagePool::Watcher(&key, {})));
    pool->SendMessage("tick");
    EXPECT_EQ(hits, 1);
}

TEST(MinMaxSlider, EvaluateRandomAndNormalizedValue) {
    MinMaxSlider s{0.0f, 10.0f, 2.0f, 4.0f};
    // Halfway through the chosen range 2 to 4 is 2 + 0.5 * 2 = 3; inputs outside 0 to 1 are
    // clamped to its ends.
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(2.0f), 4.0f);
    Engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        const float r = s.Random();
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 4.0f);
    }
    EXPECT_FLOAT_EQ(s.NormalizedValue(2.5f), 0.25f);
    s.reverseSlider = true;  // read from the other end
    // Normalizing uses the outer limits 0 to 10: 2.5 gives 0.25, and reversed 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(s.NormalizedValue(2.5f), 0.75f);
    EXPECT_FLOAT_EQ(s.NormalizedValue(10.0f), 0.0f);
}

}  // namespace
