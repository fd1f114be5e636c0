/*
 * Checks how CoroutineHolder runs work over frames in two forms: step sequences, kept in a shared
 * list and stepped once per frame until they return false, and coroutine tasks, which run on the
 * holder object. The sequences log a label for each step in `calls`, so order and number of steps
 * are compared as one list. Holding a sequence starts the loop if none is running, and the loop
 * stays alive when the list is empty. The list outlives the holder: after the holder is destroyed,
 * the next hold starts a new loop that goes on with what is still listed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/shared_copy/coroutine_holder.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class GameHolder : public EngineTest {
protected:
    // A sequence that logs its label on each step and finishes after `steps` steps.
    StepSequencePtr Sequence(const std::string& label, int steps) {
        // The counter is shared, so it survives the lambda being copied. With steps 2 the first
        // call leaves 1 and returns true to go on, the second leaves 0 and returns false to
        // finish.
        auto left = std::make_shared<int>(steps);
        return MakeStepSequence([this, label, left] {
            calls.push_back(label);
            return --*left > 0;
        });
    }
    std::vector<std::string> calls;
};

// Never finishes by itself, so it runs until it is stopped; `frames` must live as long as the
// task.
Task CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

TEST_F(GameHolder, SequencesAreSteppedOncePerFrameInOrderWithoutSkipping) {
    CoroutineHolder::HoldCoroutine(Sequence("a", 1), false);
    CoroutineHolder::HoldCoroutine(Sequence("b", 2), false);
    CoroutineHolder::HoldCoroutine(Sequence("c", 3), false);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(CoroutineHolder::running());
    // Frame 1 steps a, b and c and drops a; frame 2 steps b and c and drops b; frame 3 steps c;
    // frame 4 has nothing left.
    Frames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "b", "c", "c"}))
        << "removing a finished sequence does not skip the next one";
    EXPECT_TRUE(CoroutineHolder::enumerators().empty());
    EXPECT_TRUE(CoroutineHolder::running());
}

TEST_F(GameHolder, LaunchDirectStepsAtOnceAndNeverListsASequenceThatFinishedThere) {
    CoroutineHolder::HoldCoroutine(Sequence("once", 1), true);
    EXPECT_EQ(calls, std::vector<std::string>{"once"});
    EXPECT_TRUE(CoroutineHolder::enumerators().empty());

    // Its direct step returns true, so it is listed and one step is left for the frames below.
    auto twice = Sequence("twice", 2);
    CoroutineHolder::HoldCoroutine(twice, true);
    EXPECT_EQ(CoroutineHolder::enumerators().size(), 1u);
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "twice", "twice"}));
    EXPECT_FALSE(CoroutineHolder::ReleaseCoroutine(twice)) << "it finished and left the list";
}

TEST_F(GameHolder, FailingSequenceIsLoggedAndDroppedWhileOthersGoOn) {
    CoroutineHolder::HoldCoroutine(Sequence("a", 3), false);
    CoroutineHolder::HoldCoroutine(
        MakeStepSequence([]() -> bool { throw std::runtime_error("part is gone"); }), false);
    CoroutineHolder::HoldCoroutine(Sequence("c", 3), false);
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a", "c", "a", "c"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Coroutine Catcher :\npart is gone"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // The loop is still alive for sequences held later.
    CoroutineHolder::HoldCoroutine(Sequence("later", 1), false);
    Frame();
    EXPECT_EQ(calls.back(), "later");
}

TEST_F(GameHolder, ReleasedSequenceIsNoLongerStepped) {
    auto kept = Sequence("kept", 10);
    auto released = Sequence("released", 10);
    CoroutineHolder::HoldCoroutine(kept, false);
    CoroutineHolder::HoldCoroutine(released, false);
    Frame();
    EXPECT_TRUE(CoroutineHolder::ReleaseCoroutine(released));
    EXPECT_FALSE(CoroutineHolder::ReleaseCoroutine(released));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "released", "kept"}));
}

TEST_F(GameHolder, HeldTasksRunOnTheHolderAndSurviveSceneLoads) {
    SceneManager::RegisterSceneText("MiscNext", R"({"objects": [{"name": "Other"}]})");
    int frames = 0;
    TaskHandle handle = CoroutineHolder::HoldCoroutine(CountFrames(&frames));
    ASSERT_TRUE(handle.IsRunning());
    EXPECT_EQ(frames, 1) << "the first step runs at once";
    CoroutineHolder* holder = CoroutineHolder::Instance();
    ASSERT_NE(holder, nullptr);
    Ref<CoroutineHolder> holderRef(holder);

    SceneManager::LoadScene("MiscNext");
    Frames(3);
    EXPECT_TRUE(holderRef) << "the holder is kept across loads";
    EXPECT_TRUE(handle.IsRunning());
    // One step when held plus one for each of the three frames.
    EXPECT_EQ(frames, 4);
    holder->StopTask(handle);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(GameHolder, LoopStartsAgainWhenTheHolderWasDestroyed) {
    CoroutineHolder::HoldCoroutine(Sequence("first", 100), false);
    Frame();
    Object::Destroy(CoroutineHolder::Instance()->gameObject());
    Frame();
    EXPECT_FALSE(CoroutineHolder::running());
    calls.clear();
    // The new loop also steps "first", which is still listed and comes ahead of "second".
    CoroutineHolder::HoldCoroutine(Sequence("second", 100), false);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
