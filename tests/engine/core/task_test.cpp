/*
 * Runs small coroutine tasks on a component and compares the steps they note with the order and
 * the frames expected. A test starts tasks on the host, moves the runtime on with Frame or Frames,
 * then looks at the host's list of steps, task handles, the log or the frame pool. The first step
 * of a task runs inside StartTask, so it carries the number of the current frame, 0 before the
 * first Frame call; later steps are run by the runtime's passes. Frame numbers keep counting
 * through a test, even when the list is cleared between its parts.
 */
#include <gmock/gmock.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/task_scheduler.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

// Hosts tasks and records the frame (and phase) of each step.
class Host : public Component {
public:
    std::vector<std::string> steps;
    // An entry reads as the step's name, "@" and the frame count, with a "B" added while the
    // end-of-frame phase runs. So "b@1B" is step b, noted in frame 1 by the end-of-frame pass,
    // where "b@1" would come from another phase.
    void Note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(Time::frameCount()) +
                        (Runtime::Current().phase() == FramePhase::TasksEndOfFrame ? "B" : ""));
    }
    Task Frames() {
        Note("a");
        co_await NextFrame();
        Note("b");
        co_await NextFrame();
        Note("c");
    }
    Task Seconds(float s) {
        Note("start");
        co_await WaitForSeconds(s);
        Note("done");
    }
    Task EndOfFrames() {
        Note("a");
        co_await EndOfFrame();
        Note("b");
        co_await EndOfFrame();
        Note("c");
    }
    // The conditions in Until capture the host, so they read the value the test has set by the
    // time they are checked, not the one at the start of the wait.
    bool flag = false;
    // Both waits watch the same flag in turn: the first ends when it is true, the second when it
    // is false again. The test must therefore raise and then lower it.
    Task Until() {
        co_await WaitUntil([this] { return flag; });
        Note("until");
        co_await WaitWhile([this] { return flag; });
        Note("while");
    }
    Task Child() {
        Note("child");
        co_await NextFrame();
        Note("child-end");
    }
    // The child is awaited, not given to StartTask, so it runs as part of this task and no handle
    // for it exists.
    Task Parent() {
        Note("parent");
        co_await Child();
        Note("parent-end");
    }
    // The wait puts the throw in the second step, so it comes out of the task pass and not out of
    // the StartTask call.
    Task Fails() {
        Note("before");
        co_await NextFrame();
        throw std::runtime_error("task broke");
    }
    Task SlowChild() {
        Note("child");
        co_await WaitForSeconds(0.05f);
        Note("child-end");
    }
    // A timer and an awaited task, each handed over by a step nested in another.
    Task ParentOfSlowChild() {
        Note("parent");
        co_await SlowChild();
        Note("parent-end");
        co_await WaitForSeconds(0.03f);
        Note("parent-late");
    }
    // The co_return is not reached, but it makes this function a coroutine. Without it the throw
    // would happen at the call itself, before there was a Task to await.
    Task FailsAtOnce() {
        throw std::runtime_error("child broke");
        co_return;
    }
    Task ParentOfFailingChild() {
        Note("parent");
        co_await FailsAtOnce();
        Note("parent-after");
        co_await NextFrame();
        Note("parent-next");
    }
    // The second wait begins in the end-of-frame phase, when that frame's task pass is already
    // over.
    Task EndThenNext() {
        co_await EndOfFrame();
        Note("end");
        co_await NextFrame();
        Note("next");
    }
    // Set by the test from the result of StartTask. The first step runs before that assignment, so
    // a task may read its own handle here only after its first wait.
    TaskHandle self;
    // Notes when the frame holding it is destroyed.
    struct FrameGuard {
        // Not owned. The host must outlive the coroutine frame, as the destructor still writes to
        // its list.
        Host* host;
        ~FrameGuard() { host->Note("frame-gone"); }
    };
    // The guard lives in the coroutine frame, so its note marks the moment the frame is freed. If
    // StopTask freed it at once, "frame-gone" would come before "stopped", and the rest of the
    // step would run on freed memory.
    Task StopsItself() {
        FrameGuard guard{this};
        co_await NextFrame();
        StopTask(self);
        Note("stopped");
        co_await NextFrame();
        Note("never");
    }
    // Its first step runs inside the starter's call to StartTask, so the task it stops is still on
    // the stack beneath it.
    Task StopsItsStarter(TaskHandle starter) {
        StopTask(starter);
        Note("child");
        co_await NextFrame();
        Note("child-next");
    }
    Task StartsItsStopper() {
        FrameGuard guard{this};
        co_await NextFrame();
        StartTask(StopsItsStarter(self));
        Note("starter-goes-on");
        co_await NextFrame();
        Note("never");
    }
    // Has no end of its own: it notes one tick at the start and one per frame until it is stopped,
    // which makes it a simple probe for whether a task still runs.
    Task Forever() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }
};

}  // namespace

class Tasks : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(Tasks, FirstStepRunsAtOnceAndNextFrameWaitsAFrame) {
    host->StartTask(host->Frames());
    EXPECT_THAT(host->steps, ElementsAre("a@0"));
    Frames(3);
    EXPECT_THAT(host->steps, ElementsAre("a@0", "b@1", "c@2"));
}

TEST_F(Tasks, SecondsUseScaledTime) {
    // At half speed a frame of 0.02 s adds 0.01 s, so the wait of 0.1 s takes ten frames where
    // unscaled time would take five.
    Time::SetTimeScale(0.5f);
    host->StartTask(host->Seconds(0.1f));
    Frames(9, 0.02f);  // 0.09 s scaled
    EXPECT_THAT(host->steps, ElementsAre("start@0"));
    Frame(0.02f);  // 0.1 s scaled
    EXPECT_THAT(host->steps, ElementsAre("start@0", "done@10"));
    Time::SetTimeScale(1.0f);
}

// The first wait begins outside the end-of-frame phase and ends in frame 1's. The second begins
// within that phase and must wait for frame 2's; if it were resumed in the same phase, a loop of
// such waits would hold up the frame for good.
TEST_F(Tasks, EndOfFrameResumesInTheSameFrameOrTheNextWhenYieldedThere) {
    host->StartTask(host->EndOfFrames());
    Frame();
    Frame();
    EXPECT_THAT(host->steps, ElementsAre("a@0", "b@1B", "c@2B"));
}

TEST_F(Tasks, ConditionsAreCheckedOncePerFrame) {
    host->StartTask(host->Until());
    Frame();
    EXPECT_TRUE(host->steps.empty());
    host->flag = true;
    Frame();
    EXPECT_THAT(host->steps, ElementsAre("until@2"));
    // The flag is still true in frame 3, which shows that the second wait holds before frame 4
    // releases it.
    Frame();
    host->flag = false;
    Frame();
    EXPECT_THAT(host->steps, ElementsAre("until@2", "while@4"));
}

TEST_F(Tasks, AwaitingATaskRunsItToItsEnd) {
    host->StartTask(host->Parent());
    Frames(3);
    // The parent goes on in the very frame its child ends: no extra frame passes between
    // "child-end" and "parent-end".
    EXPECT_THAT(host->steps, ElementsAre("parent@0", "child@0", "child-end@1", "parent-end@1"));
}

TEST_F(Tasks, FailureEndsOnlyThatTaskAndIsLogged) {
    host->StartTask(host->Fails());
    TaskHandle other = host->StartTask(host->Forever());
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "task broke"));
    EXPECT_TRUE(other.IsRunning());
    // The failure comes in frame 1, so a single tick in frame 3 shows that the other task is still
    // resumed, and not twice.
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "tick@3"), 1);
}

TEST_F(Tasks, StopByHandleAndHostLifetime) {
    TaskHandle h = host->StartTask(host->Forever());
    host->StopTask(h);
    host->StopTask(h);  // stopping a stopped task is a no-op
    EXPECT_FALSE(h.IsRunning());

    h = host->StartTask(host->Forever());
    host->SetEnabled(false);
    Frame();
    EXPECT_TRUE(h.IsRunning()) << "a disabled host keeps its tasks";
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning()) << "deactivation stops them";

    host->gameObject()->SetActive(true);
    h = host->StartTask(host->Forever());
    // Destruction is complete after the next frame, so the handle is checked after Frame.
    Object::Destroy(host->gameObject());
    Frame();
    EXPECT_FALSE(h.IsRunning());
    // Counts the tasks of the whole runtime, so one left over from the earlier parts of this test
    // would show here too.
    EXPECT_EQ(runtime->tasks().RunningCount(), 0u);
}

TEST_F(Tasks, StartingOnAnInactiveObjectLogsAndDoesNotStart) {
    host->gameObject()->SetActive(false);
    TaskHandle h = host->StartTask(host->Frames());
    EXPECT_FALSE(h.IsRunning());
    // Calling Frames() only makes the task. The empty list shows that StartTask refused it before
    // even its first step.
    EXPECT_TRUE(host->steps.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

// Kick resumes in frame 1's task pass and starts a task there, whose first step runs at once as
// "a@1". Its wait must not count as due in the pass still under way, or "b" would also fall in
// frame 1.
TEST_F(Tasks, ATaskStartedDuringTheTaskPassWaitsForTheNextFrame) {
    struct Starter : Component {
        Host* host = nullptr;
        Task Kick() {
            co_await NextFrame();
            host->StartTask(host->Frames());
        }
    };
    auto* s = host->gameObject()->AddComponent<Starter>();
    s->host = host;
    s->StartTask(s->Kick());
    Frames(2);
    EXPECT_THAT(host->steps, ElementsAre("a@1", "b@2"));
}

TEST_F(Tasks, FramesComeFromTheRuntimesPoolAndGoBackWhenTasksEnd) {
    TaskFramePool* pool = runtime->tasks().framePool();
    ASSERT_NE(pool, nullptr);
    // Later counts are compared with this one, so frames already in the pool do not matter.
    const size_t before = pool->liveFrames();
    std::vector<TaskHandle> handles;
    for (int i = 0; i < 100; ++i) handles.push_back(host->StartTask(host->Forever()));
    EXPECT_EQ(pool->liveFrames(), before + 100);
    const size_t blocks = pool->blockCount();
    for (TaskHandle h : handles) host->StopTask(h);
    EXPECT_EQ(pool->liveFrames(), before);
    // Freed slots are used again before the pool grows.
    host->steps.clear();
    for (int i = 0; i < 100; ++i) host->StartTask(host->Forever());
    EXPECT_EQ(pool->blockCount(), blocks);
    Frames(3);
    // Each of the 100 new tasks ticks once at its start and once in each of three frames: 100 * 4
    // = 400. A stopped task that still ran would add to this.
    EXPECT_EQ(host->steps.size(), 400u);
}

TEST_F(Tasks, AFrameMadeUnderARuntimeOutlivesItSafely) {
    // A task made but never started holds its frame after the runtime that gave it is gone.
    Task kept = host->Frames();
    runtime.reset();
    kept = Task();  // frees the frame into its pool, which goes with it
    runtime = std::make_unique<Runtime>();
    // The lambda object is gone after this statement. That is harmless because it captures nothing
    // and n is a parameter, which the coroutine frame keeps; a capture would be left dangling.
    Task heap = [](int n) -> Task {
        co_await NextFrame();
        (void)n;
    }(1);
    EXPECT_TRUE(heap.IsValid());
}

TEST_F(Tasks, NestedStepsHandOverTheirOwnWaitsAndErrors) {
    host->StartTask(host->ParentOfSlowChild());
    Frames(6);
    // The frames fit a step of 0.02 s: 0.05 s is reached after three frames and 0.03 s after two
    // more, hence 3 and 5. The child's timer has to hold back the whole chain, and the parent's
    // own timer starts when the child is done.
    EXPECT_THAT(host->steps,
                ElementsAre("parent@0", "child@0", "child-end@3", "parent-end@3", "parent-late@5"));

    host->steps.clear();
    // The child throws within the parent's first step, so the error is in the log by the time
    // StartTask returns. The parent then carries on in the same frame as if the child had
    // finished.
    TaskHandle parent = host->StartTask(host->ParentOfFailingChild());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "child broke"));
    EXPECT_TRUE(parent.IsRunning()) << "the child's failure is not the parent's";
    Frame();
    EXPECT_THAT(host->steps, ElementsAre("parent@6", "parent-after@6", "parent-next@7"));
}

// Whatever the moment a task yields in a frame, before the task pass or after it, its next-frame wait
// ends in the next frame's pass, also beside tasks that yielded in earlier frames.
TEST_F(Tasks, AYieldInAFrameIsDueInTheNextFramesPass) {
    struct Starter : Component {
        Host* host = nullptr;
        // -1 matches no frame, so a new Starter does nothing until the test sets a frame.
        int64_t frame = -1;
        bool late = false;
        void Update() override {
            if (!late && Time::frameCount() == frame) host->StartTask(host->Frames());
        }
        void LateUpdate() override {
            if (late && Time::frameCount() == frame) host->StartTask(host->Frames());
        }
    };
    auto* early = host->gameObject()->AddComponent<Starter>();
    early->host = host;
    early->frame = 2;
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    auto* late = other->gameObject()->AddComponent<Starter>();
    late->host = other;
    late->frame = 2;
    late->late = true;
    Host* third = GameObject::Create("third")->AddComponent<Host>();
    third->StartTask(third->Forever());
    third->StartTask(third->EndThenNext());
    Frames(4);
    EXPECT_THAT(host->steps, ElementsAre("a@2", "b@3", "c@4")) << "started in an update";
    EXPECT_THAT(other->steps, ElementsAre("a@2", "b@3", "c@4")) << "started in a late update";
    // In frame 2 both tasks are due, though one yielded in frame 1's task pass and the other at
    // that frame's end. The earlier yield is resumed first, so "tick@2" comes before "next@2".
    EXPECT_THAT(third->steps,
                ElementsAre("tick@0", "tick@1", "end@1B", "tick@2", "next@2", "tick@3", "tick@4"));
}

// A stopped task's place in the waiting list goes stale; a task that takes over its slot in the same
// frame is neither resumed through the old place nor early.
TEST_F(Tasks, ATaskInAStoppedTasksSlotKeepsItsOwnSchedule) {
    struct Swapper : Component {
        Host* host = nullptr;
        TaskHandle old;
        TaskHandle replacement;
        void Update() override {
            // Update runs before the task pass, so in frame 2 the old task's turn is still to come
            // when it is stopped.
            if (Time::frameCount() != 2) return;
            host->StopTask(old);
            replacement = host->StartTask(host->Frames());
        }
    };
    TaskHandle before = host->StartTask(host->Forever());
    auto* swapper = host->gameObject()->AddComponent<Swapper>();
    swapper->host = host;
    swapper->old = host->StartTask(host->Forever());
    TaskHandle after = host->StartTask(host->Forever());
    Frames(4);
    // The test rests on this: if the new task had another slot, the checks below would say nothing
    // about stale places.
    EXPECT_EQ(swapper->replacement.index, swapper->old.index) << "the slot is used again";
    // Both handles hold the same index, yet the old one must not report the new task as its own.
    EXPECT_FALSE(swapper->old.IsRunning());
    EXPECT_TRUE(before.IsRunning() && after.IsRunning());
    std::vector<std::string> replacementSteps;
    // Ticks come from the Forever tasks, so what does not begin with "t" was noted by the
    // replacement.
    for (const std::string& step : host->steps)
        if (step[0] != 't') replacementSteps.push_back(step);
    EXPECT_THAT(replacementSteps, ElementsAre("a@2", "b@3", "c@4"));
    // Two, not three: the tasks on either side of the stopped one tick, and it does not.
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "tick@2"), 2);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "tick@3"), 2);
}

// Stopping a task whose frame is running, its own or one further down the stack, ends it once its step
// returns, from the task pass as from a first step.
TEST_F(Tasks, StoppingARunningTaskEndsItAfterItsStep) {
    host->self = host->StartTask(host->StopsItself());
    Frames(3);
    EXPECT_FALSE(host->self.IsRunning());
    // "never" is missing since the task ends at its next wait, and the frame is freed still within
    // frame 1.
    EXPECT_THAT(host->steps, ElementsAre("stopped@1", "frame-gone@1"));

    host->steps.clear();
    host->self = host->StartTask(host->StartsItsStopper());
    Frames(3);
    EXPECT_FALSE(host->self.IsRunning());
    // Frame 3 is past, so the starter's second step is in frame 4. The child stops it from inside
    // StartTask, the starter runs on to its next wait and is freed there, and the child, a task of
    // its own, goes on in frame 5.
    EXPECT_THAT(host->steps, ElementsAre("child@4", "starter-goes-on@4", "frame-gone@4", "child-next@5"));
    EXPECT_EQ(runtime->tasks().RunningCount(), 0u);
}
