/*
 * Drives controllers and their players frame by frame and checks which containers play, how long
 * players live and how they leave the loop. A controller picks containers by its play mode or by
 * id, the containers make and hold players, and the loop updates those until they are released.
 * Most effects of an abort or an expired lifetime therefore show only after a Frame call. The
 * shared Played list records the containers asked to play, while the live players are read from
 * the controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player_fixture.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/players/player_loop.h"

using namespace Engine;
using namespace StudioWorbel::Tools;
using namespace PlayerTesting;

namespace {

class PlayerFramework : public PlayerTest {};

TEST_F(PlayerFramework, PlayModesChooseContainersInTheirOrder) {
    struct Case {
        Mode mode;
        int position;
        int plays;
        std::vector<std::string> expected;
    };
    // With three containers, Loop steps on before it plays, so a start at 0 gives b, c, a, b.
    // Position is clamped and does not wrap: 7 becomes 2 and plays c, where wrapping would give b,
    // and -3 becomes 0 and plays a. All plays the three in array order in a single call.
    const std::vector<Case> cases = {
        {Mode::Loop, 0, 4, {"b", "c", "a", "b"}},
        {Mode::Position, 7, 2, {"c", "c"}},
        {Mode::Position, -3, 1, {"a"}},
        {Mode::All, 0, 1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Played().clear();
        TestController* ctl = MakeController();
        ctl->Add("a");
        ctl->Add("b");
        ctl->Add("c");
        ctl->playMode = c.mode;
        ctl->positionPlay = c.position;
        for (int i = 0; i < c.plays; ++i) ctl->Play();
        EXPECT_EQ(Played(), c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(PlayerFramework, LoopWithOneContainerAndRandomStayInsideTheArray) {
    TestController* single = MakeController();
    single->Add("only");
    single->playMode = Mode::Loop;
    // With one container the step forward has to wrap back to index 0 at once.
    single->Play();
    single->Play();
    EXPECT_EQ(Played(), (std::vector<std::string>{"only", "only"}));

    Played().clear();
    TestController* random = MakeController();
    for (const char* id : {"a", "b", "c"}) random->Add(id);
    random->playMode = Mode::Random;
    for (int i = 0; i < 60; ++i) random->Play();
    ASSERT_EQ(Played().size(), 60u);
    // Sixty draws over three containers average 20 each. Asking for more than 5 leaves wide room,
    // and the fixed seed keeps the outcome the same each run.
    for (const char* id : {"a", "b", "c"})
        EXPECT_GT(std::count(Played().begin(), Played().end(), id), 5) << id << " is drawn too";
}

TEST_F(PlayerFramework, SetIndexClampsAndEmptyControllersPlayNothing) {
    TestController* ctl = MakeController();
    ctl->Play();
    ctl->Play(0);
    EXPECT_TRUE(Played().empty());
    ctl->Add("a");
    ctl->Add("b");
    ctl->Add("c");
    ctl->playMode = Mode::Position;
    // SetIndex clamps into the array, so -4 gives 0 and 9 gives 2. Play with an explicit index
    // does not clamp: 3 is one past the end and plays nothing.
    ctl->SetIndex(-4);
    ctl->Play();
    ctl->SetIndex(9);
    ctl->Play();
    ctl->Play(3);  // outside the array
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(PlayerFramework, AllKeepsOneLivePlayerPerIdAndContainersThatMakeNoneAddNone) {
    TestController* ctl = MakeController();
    ctl->Add("a");
    ctl->Add("b").empty = true;
    ctl->Add("c");
    ctl->playMode = Mode::All;
    // Container b is asked to play as well but returns null, and the controller must not keep a
    // null entry for it.
    ctl->Play();
    EXPECT_EQ(ctl->Live("a"), 1u);
    EXPECT_EQ(ctl->Live("b"), 0u);
    EXPECT_EQ(ctl->Live("c"), 1u);
    EXPECT_EQ(ctl->GetPlayers("a").front()->controllerId, "a");
}

TEST_F(PlayerFramework, LifetimesAndReleaseFromTheController) {
    TestController* ctl = MakeController();
    // Two containers share the id x on purpose, so one Play("x") starts two players with different
    // lifetimes.
    ctl->Add("x", 0.5f);
    ctl->Add("x", 2.0f);
    ctl->Add("loop", 1.0f, /*loops*/ true);
    EXPECT_EQ(ctl->GetLifetime("x"), 0.0f) << "nothing live";
    ctl->Play("x");
    EXPECT_EQ(ctl->Live("x"), 2u) << "every container of the id plays";
    // With several live players the longest remaining time counts. The values 0 and -1 are
    // special: 0 for nothing live, -1 for a looping player.
    EXPECT_FLOAT_EQ(ctl->GetLifetime("x"), 2.0f);
    // Steps of 0.25 s are exact in binary floating point, so the countdowns land on zero without a
    // rest. After four of them the 0.5 s player is gone and the 2 s one has 1 s left.
    Frames(4, 0.25f);  // 1 s: the short one is released
    EXPECT_EQ(ctl->Live("x"), 1u);
    EXPECT_FLOAT_EQ(ctl->GetLifetime("x"), 1.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(ctl->Live("x"), 0u);
    EXPECT_EQ(ctl->GetLifetime("x"), 0.0f);

    ctl->Play("loop");
    ctl->Play("x");
    EXPECT_EQ(ctl->GetLifetime("loop"), -1.0f);
    Frames(20, 0.25f);
    EXPECT_EQ(ctl->Live("loop"), 1u) << "a looping player runs until stopped";
    ctl->Abort();
    // Abort only asks for the release; the loop carries it out in its next update, so a frame must
    // pass before the counts drop.
    Frame();
    EXPECT_EQ(ctl->Live("loop"), 0u);
    EXPECT_EQ(PlayerLoop::Count(), 0u);
}

TEST_F(PlayerFramework, PauseResumeAbortAndReleaseCallbacks) {
    TestController* ctl = MakeController();
    ctl->Add("a", 0.5f);
    ctl->Play("a");
    // The shared pointer keeps the player alive after the controller forgets it, so its counters
    // can still be read at the end.
    std::shared_ptr<TestPlayer> p = ctl->GetPlayers("a").front();
    int released = 0;
    p->onRelease.Add([&](Player& who) {
        EXPECT_EQ(&who, p.get());
        ++released;
    });
    ctl->Pause("a");
    EXPECT_TRUE(p->IsPaused());
    Frames(10, 0.25f);
    EXPECT_EQ(p->updates, 0) << "a paused player does not run";
    EXPECT_FLOAT_EQ(p->lifetime, 0.5f);
    ctl->Resume("a");
    Frame(0.25f);
    EXPECT_EQ(p->updates, 1);
    // Without an id Pause reaches every live player. The abort that follows has to get through the
    // pause, or a paused player could never be ended.
    ctl->Pause();
    ctl->Abort("a");
    Frame(0.25f);
    EXPECT_TRUE(p->IsReleased()) << "aborted while paused: released at the next update";
    EXPECT_EQ(p->releasings, 1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(ctl->Live("a"), 0u);
    Frames(3);
    EXPECT_EQ(released, 1) << "once";
}

TEST_F(PlayerFramework, ResetIsNotSupportedAndAFailingPlayerIsDroppedWithoutItsCallbacks) {
    auto p = MakePlayer<TestPlayer>();
    try {
        p->Reset();
        FAIL() << "Reset must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Si c'est call, c'est que tu en as besoin, donc implemente le :]]]");
    }
    p->lifetime = 1.0f;
    p->throws = true;
    bool called = false;
    p->onRelease.Add([&](Player&) { called = true; });
    auto healthy = MakePlayer<TestPlayer>();
    healthy->lifetime = 5.0f;
    // The failing player is held first, so its exception comes before the healthy player's turn in
    // the same frame. The error is logged and the thrower is withdrawn without onRelease, while
    // the walk carries on.
    p->Hold();
    healthy->Hold();
    Frame();
    EXPECT_TRUE(log.Contains("Coroutine Catcher :\nplayer broke"));
    EXPECT_FALSE(called);
    EXPECT_FALSE(p->IsHeld());
    EXPECT_TRUE(healthy->IsHeld());
    EXPECT_EQ(healthy->updates, 1) << "the others go on";
}

TEST_F(PlayerFramework, PlayersHeldOrWithdrawnDuringTheWalkAreNeitherSkippedNorRunTwice) {
    auto first = MakePlayer<TestPlayer>();
    auto second = MakePlayer<TestPlayer>();
    auto third = MakePlayer<TestPlayer>();
    auto late = MakePlayer<TestPlayer>();
    for (auto* p : {first.get(), second.get(), third.get(), late.get()}) p->lifetime = 10.0f;
    // Short enough to run out in the first frame, so the release callback runs while the loop is
    // in the middle of its walk.
    first->lifetime = 0.01f;
    // The first one's release withdraws the second and holds a new one.
    first->onRelease.Add([&](Player&) {
        // Both changes hit the list being walked. In frame one first runs, second is withdrawn
        // before its turn, third still runs and late waits. In frame two third and late run, which
        // leaves two players held.
        second->ReleasePoolable();
        late->Hold();
    });
    first->Hold();
    second->Hold();
    third->Hold();
    Frame();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(third->updates, 1) << "not skipped when an earlier entry left";
    EXPECT_EQ(late->updates, 0) << "first update in the next frame";
    Frame();
    EXPECT_EQ(third->updates, 2);
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(PlayerLoop::Count(), 2u);
}

TEST_F(PlayerFramework, AControllerDestroyedWhilePlayersRunIsForgottenQuietly) {
    TestController* ctl = MakeController();
    ctl->Add("a", 0.3f);
    ctl->Add("b", 0.3f);
    ctl->playMode = Mode::All;
    ctl->Play();
    std::shared_ptr<TestPlayer> kept = ctl->GetPlayers("a").front();
    Object::Destroy(ctl->gameObject());
    // Five steps are used for a 0.3 s lifetime because 0.1 is not exact in binary, and three
    // subtractions may leave a tiny rest.
    Frames(5, 0.1f);
    EXPECT_TRUE(kept->IsReleased()) << "the player ends on its own; its dead controller is skipped";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
