/*
 * Checks the order in which the priority queue hands out pointers and how it removes entries. A
 * plain numbered struct covers ordering, null elements and the empty queue without the engine
 * running. Components on game objects cover a harder case, where an element is destroyed while
 * still queued and a new object then takes its address.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "game/shared_copy/priority_queue.h"
#include "support/engine_fixture.h"

using namespace StudioWorbel::WorbelColors;

namespace {

struct Numbered : IPrioritizable<Numbered> {
    int number;
    explicit Numbered(int n) : number(n) {}
    // A negative result puts this element ahead, so lower numbers leave first: 1 against 2 gives
    // -1.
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

class Queued : public Engine::Component, public IPrioritizable<Queued> {
    ENGINE_OBJECT(Queued, Engine::Component)
public:
    // Every pair ties, so arrival order alone decides and the dead entry stays at index 0.
    int Prioritize(const Queued&) const override { return 0; }
};
ENGINE_REGISTER(Queued) {}

class GamePriorityQueueOfObjects : public EngineTest {};

TEST_F(GamePriorityQueueOfObjects, RemoveTakesOutTheLiveElementNotADeadOneAtItsAddress) {
    PriorityQueue<Queued> queue;
    Engine::GameObject* go = Engine::GameObject::Create("Old");
    Queued* old = go->AddComponent<Queued>();
    queue.Push(old);
    Engine::Object::Destroy(go);  // destroyed without leaving the queue
    Frame();
    Queued* reused = nullptr;
    // Missed attempts stay alive and keep their addresses occupied, which pushes the allocator
    // towards the freed one.
    for (int attempt = 0; attempt < 64 && !reused; ++attempt) {
        Queued* fresh = Engine::GameObject::Create("New")->AddComponent<Queued>();
        if (fresh == old) reused = fresh;
    }
    if (!reused) GTEST_SKIP() << "the allocator gave the new object another address";
    queue.Push(reused);
    ASSERT_EQ(queue.Count(), 2);
    // Both entries carry the same address, so comparing raw pointers alone would match the dead
    // entry at index 0 first.
    EXPECT_TRUE(queue.Remove(reused));
    ASSERT_EQ(queue.Count(), 1);
    EXPECT_FALSE(queue.list[0]) << "the dead entry is the one left";
    EXPECT_FALSE(queue.list[0].IsEmpty());
}

}  // namespace
