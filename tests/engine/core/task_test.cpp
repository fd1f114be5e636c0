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
    bool flag = false;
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
    Task Parent() {
        Note("parent");
        co_await Child();
        Note("parent-end");
    }
    Task Fails() {
        Note("before");
        co_await NextFrame();
        throw std::runtime_error("task broke");
    }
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
    Time::SetTimeScale(0.5f);
    host->StartTask(host->Seconds(0.1f));
    Frames(9, 0.02f);  // 0.09 s scaled
    EXPECT_THAT(host->steps, ElementsAre("start@0"));
    Frame(0.02f);  // 0.1 s scaled
    EXPECT_THAT(host->steps, ElementsAre("start@0", "done@10"));
    Time::SetTimeScale(1.0f);
}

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
    Frame();
    host->flag = false;
    Frame();
    EXPECT_THAT(host->steps, ElementsAre("until@2", "while@4"));
}

TEST_F(Tasks, AwaitingATaskRunsItToItsEnd) {
    host->StartTask(host->Parent());
    Frames(3);
    EXPECT_THAT(host->steps, ElementsAre("parent@0", "child@0", "child-end@1", "parent-end@1"));
}

TEST_F(Tasks, FailureEndsOnlyThatTaskAndIsLogged) {
    host->StartTask(host->Fails());
    TaskHandle other = host->StartTask(host->Forever());
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "task broke"));
    EXPECT_TRUE(other.IsRunning());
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
    Object::Destroy(host->gameObject());
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runtime->tasks().RunningCount(), 0u);
}

TEST_F(Tasks, StartingOnAnInactiveObjectLogsAndDoesNotStart) {
    host->gameObject()->SetActive(false);
    TaskHandle h = host->StartTask(host->Frames());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->steps.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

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
    EXPECT_EQ(host->steps.size(), 400u);
}

TEST_F(Tasks, AFrameMadeUnderARuntimeOutlivesItSafely) {
    // A task made but never started holds its frame after the runtime that gave it is gone.
    Task kept = host->Frames();
    runtime.reset();
    kept = Task();  // frees the frame into its pool, which goes with it
    runtime = std::make_unique<Runtime>();
    Task heap = [](int n) -> Task {
        co_await NextFrame();
        (void)n;
    }(1);
    EXPECT_TRUE(heap.IsValid());
}
