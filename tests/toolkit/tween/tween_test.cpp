/*
 * Checks easing and Bezier curves, first as plain functions of t and then as tasks that report one
 * value per step and call an end callback. The task tests share a fixture that collects the
 * values, counts the endings and steps frames of 0.25 s, so a one-second tween moves a quarter
 * each time. Ease tasks advance before they report, so their first value is already past the start
 * and their last is the end value. Curve tasks report before they advance, so they begin exactly
 * at the start and stop without reporting the end.
 */
#include "toolkit/tween/tween.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/coroutine_holder.h"

using Engine::Vec2;
using Engine::Vec3;
using StudioWorbel::Utils::Tween;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

namespace {

// An empty component that gives the tasks something to run on.
class TweenTestHost : public Engine::Component {
    ENGINE_OBJECT(TweenTestHost, Engine::Component)
};
ENGINE_REGISTER(TweenTestHost) {}

}  // namespace

TEST(TweenFormulas, KnownValues) {
    // All calls are evaluated while the table is built; name only labels a failure.
    struct Case {
        const char* name;
        float got;
        float expected;
    };
    // Bezier_Cubic bends towards one control point: from 2 to 4 with control 10 at 0.5 is 0.25*2 +
    // 0.5*10 + 0.25*4 = 6.5. Bezier_Quadratic takes two, passed after both end points: from 1 to 5
    // with controls 2 and 3 at 0.5 is 0.125*1 + 0.375*2 + 0.375*3 + 0.125*5 = 2.625.
    const Case cases[] = {
        {"EasyOut(0,10,0.25)", Tween::EasyOut(0.0f, 10.0f, 0.25f), 1.0f},
        {"EasyOut(0,10,1.5) clamps", Tween::EasyOut(0.0f, 10.0f, 1.5f), 10.0f},
        {"EasyOut(0,10,-2) clamps", Tween::EasyOut(0.0f, 10.0f, -2.0f), 0.0f},
        {"EasyOut(0.5)", Tween::EasyOut(0.5f), 0.5f},
        {"EasyOut(0.75)", Tween::EasyOut(0.75f), 0.9f},
        {"Bezier_Cubic(0.5)", Tween::Bezier_Cubic(0.5f), 1.0f},
        {"Bezier_Cubic(-1) clamps", Tween::Bezier_Cubic(-1.0f), 0.0f},
        {"Bezier_Cubic(2,4,ctrl 10,0.5)", Tween::Bezier_Cubic(2.0f, 4.0f, 10.0f, 0.5f), 6.5f},
        {"Bezier_Cubic(2,4,ctrl 10,1) ends at to", Tween::Bezier_Cubic(2.0f, 4.0f, 10.0f, 1.0f), 4.0f},
        {"Bezier_Linear(-0.5)", Tween::Bezier_Linear(-0.5f), 0.0f},
        {"Bezier_Linear(2,4,0.25)", Tween::Bezier_Linear(2.0f, 4.0f, 0.25f), 2.5f},
        {"Bezier_Linear(2,4,3) clamps", Tween::Bezier_Linear(2.0f, 4.0f, 3.0f), 4.0f},
        {"Bezier_Quadratic(0.5)", Tween::Bezier_Quadratic(0.5f), 0.0f},
        {"Bezier_Quadratic peak", Tween::Bezier_Quadratic(0.2113f), 0.2887f},
        {"Bezier_Quadratic trough", Tween::Bezier_Quadratic(0.7887f), -0.2887f},
        {"Bezier_Quadratic(1,1,0.5)", Tween::Bezier_Quadratic(1.0f, 1.0f, 0.5f), 0.875f},
        {"Bezier_Quadratic(1,5,2,3,0.5)", Tween::Bezier_Quadratic(1.0f, 5.0f, 2.0f, 3.0f, 0.5f), 2.625f},
        {"Bezier_Quadratic(1,5,2,3,0.25)", Tween::Bezier_Quadratic(1.0f, 5.0f, 2.0f, 3.0f, 0.25f), 1.765625f},
        {"InQuad(0)", Tween::InQuad(0.0f), 1.0f},
        {"InQuad(0.5)", Tween::InQuad(0.5f), 1.0f / 3.0f},
        {"InQuad(1)", Tween::InQuad(1.0f), 0.0f},
        {"InQuad(0.5, control 0.5)", Tween::InQuad(0.5f, 0.5f), 1.0f},
        {"OutQuad(0.5)", Tween::OutQuad(0.5f), 2.0f / 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-4f) << c.name;
}

TEST(TweenFormulas, VectorCubicBezierIsPerComponent) {
    // Arguments run from, to, first control, second control. Each axis is a separate scalar curve;
    // z has only its start at 1, so it shows that point's weight at 0.5, which is 0.125.
    Vec3 p = Tween::Bezier_Quadratic(Vec3{0, 1, 1}, Vec3{1, 5, 0}, Vec3{1, 2, 0}, Vec3{1, 3, 0}, 0.5f);
    EXPECT_NEAR(p.x, 0.875f, 1e-5f);
    EXPECT_NEAR(p.y, 2.625f, 1e-5f);
    EXPECT_NEAR(p.z, 0.125f, 1e-5f);
    // t = 2 is cut to 1, where the curve sits exactly on its end point, so an exact comparison
    // holds.
    Vec2 q = Tween::Bezier_Quadratic(Vec2{0, 1}, Vec2{1, 5}, Vec2{1, 2}, Vec2{1, 3}, 2.0f);
    EXPECT_EQ(q, (Vec2{1, 5})) << "t is clamped";
}

class TweenTasks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = Engine::GameObject::Create("Host")->AddComponent<TweenTestHost>();
        Frame(0.25f);  // the first step of a started task uses this frame's delta
    }
    void TearDown() override {
        // The time scale is global and some tests freeze it, so it goes back to 1 for whatever
        // runs next.
        Engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
    // The callbacks capture the fixture, so they must not be called after it is gone.
    Tween::OnGoing Record() {
        return [this](float v) { values.push_back(v); };
    }
    Tween::OnEnd CountEnd() {
        return [this] { ++ends; };
    }
    // Starts the task, then steps frames until it ends; returns the number of frames after the start.
    int RunToEnd(Engine::Task task, int limit = 20) {
        // The first step runs inside StartTask, so one value is already recorded before any frame
        // is counted.
        Engine::TaskHandle handle = host->StartTask(std::move(task));
        int frames = 0;
        // A task that never ends comes back with limit as its frame count, which fails the
        // caller's check instead of looping forever.
        while (handle.IsRunning() && frames < limit) {
            Frame(0.25f);
            ++frames;
        }
        return frames;
    }

    TweenTestHost* host = nullptr;
    // RunToEnd clears neither values nor ends; a test that runs several tasks resets them itself.
    std::vector<float> values;
    int ends = 0;
};

TEST_F(TweenTasks, EaseAdvancesThenReportsAndEndsAfterPassingOne) {
    int frames = RunToEnd(Tween::EasyOut(1.0f, Record(), CountEnd()));
    // Progress goes 0.25, 0.5, 0.75, 1, 1.25. Exactly 1 does not end the task yet, so there is one
    // more step, clamped to 1, and the ending comes on the fifth frame. At 0.25 the ease is 0.0625
    // / (0.0625 + 0.5625) = 0.1.
    EXPECT_THAT(values, Pointwise(FloatNear(1e-5f), {0.1f, 0.5f, 0.9f, 1.0f, 1.0f}));
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenTasks, EachTaskFormReportsItsCurveOverTime) {
    struct Case {
        const char* name;
        // A factory rather than a ready task, so each task is created in the loop with the
        // fixture's callbacks, after the counters have been reset.
        std::function<Engine::Task(Tween::OnGoing, Tween::OnEnd)> make;
        std::vector<float> expected;
    };
    // EasyIn runs the ease from its end to its start: at 0.25 it gives the ease of 0.75, which is
    // 0.9, or 9 on a 0 to 10 range. Curve tasks report at 0, 0.25, 0.5 and 0.75 and end on
    // reaching 1, hence four values against the ease's five.
    const std::vector<Case> cases = {
        {"EasyOut min max",
         [](auto g, auto e) { return Tween::EasyOut(0.0f, 10.0f, 1.0f, g, e); },
         {1, 5, 9, 10, 10}},
        {"EasyIn plays backwards",
         [](auto g, auto e) { return Tween::EasyIn(1.0f, g, e); },
         {0.9f, 0.5f, 0.1f, 0, 0}},
        {"EasyIn min max",
         [](auto g, auto e) { return Tween::EasyIn(0.0f, 10.0f, 1.0f, g, e); },
         {9, 5, 1, 0, 0}},
        {"Bezier_Linear",
         [](auto g, auto e) { return Tween::Bezier_Linear(1.0f, g, e); },
         {0, 0.25f, 0.5f, 0.75f}},
        {"Bezier_Linear from to",
         [](auto g, auto e) { return Tween::Bezier_Linear(2.0f, 6.0f, 1.0f, g, e); },
         {2, 3, 4, 5}},
        {"Bezier_Cubic",
         [](auto g, auto e) { return Tween::Bezier_Cubic(1.0f, g, e); },
         {0, 0.75f, 1, 0.75f}},
        {"Bezier_Cubic from to ctrl",
         [](auto g, auto e) { return Tween::Bezier_Cubic(0.0f, 4.0f, 8.0f, 1.0f, g, e); },
         {0, 3.25f, 5, 5.25f}},
        {"Bezier_Quadratic",
         [](auto g, auto e) { return Tween::Bezier_Quadratic(1.0f, g, e); },
         {0, 0.28125f, 0, -0.28125f}},
        {"Bezier_Quadratic from to ctrls",
         [](auto g, auto e) { return Tween::Bezier_Quadratic(1.0f, 5.0f, 2.0f, 3.0f, 1.0f, g, e); },
         {1, 1.765625f, 2.625f, 3.671875f}},
    };
    for (const Case& c : cases) {
        values.clear();
        ends = 0;
        int frames = RunToEnd(c.make(Record(), CountEnd()));
        EXPECT_THAT(values, Pointwise(FloatNear(1e-4f), c.expected)) << c.name;
        // The first value costs no frame and the ending takes one of its own, so frames and values
        // come out equal.
        EXPECT_EQ(frames, static_cast<int>(c.expected.size()))
            << c.name << ": ends on the frame after its last value";
        EXPECT_EQ(ends, 1) << c.name;
    }
}

TEST_F(TweenTasks, ZeroDurationCompletesInOneStepEvenWhileTimeIsFrozen) {
    // Scale 0 shows that a zero duration does not depend on time moving in order to finish.
    for (float scale : {1.0f, 0.0f}) {
        Engine::Time::SetTimeScale(scale);
        values.clear();
        ends = 0;
        EXPECT_EQ(RunToEnd(Tween::EasyOut(0.0f, 10.0f, 0.0f, Record(), CountEnd())), 1);
        EXPECT_THAT(values, ElementsAre(10.0f)) << "ease reports its end value, scale " << scale;
        // Only values is cleared; ends keeps counting, so 2 means one ending for each of the two
        // tasks.
        values.clear();
        EXPECT_EQ(RunToEnd(Tween::Bezier_Linear(2.0f, 6.0f, 0.0f, Record(), CountEnd())), 1);
        EXPECT_THAT(values, ElementsAre(2.0f)) << "curve reports its start value, scale " << scale;
        EXPECT_EQ(ends, 2);
    }
}

TEST_F(TweenTasks, FrozenTimeHoldsProgressAndStoppingCallsNothing) {
    Engine::Time::SetTimeScale(0.0f);
    // Refreshes the frame's delta to 0. Without it the task's first step would still use the 0.25
    // left by SetUp.
    Frame(0.25f);
    Engine::TaskHandle handle = host->StartTask(Tween::EasyOut(0.0f, 10.0f, 1.0f, Record(), CountEnd()));
    Frames(3, 0.25f);
    // One value from the start and three from the frames: a frozen task keeps reporting but does
    // not progress.
    EXPECT_THAT(values, ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
    Engine::Time::SetTimeScale(1.0f);
    Frame(0.25f);
    EXPECT_NEAR(values.back(), 1.0f, 1e-5f);
    host->StopTask(handle);
    // Ten frames are 2.5 s, well past the tween's one second, so a task that was still alive would
    // have reported and ended by now. The count stays at the four frozen values plus the one after
    // time resumed.
    Frames(10, 0.25f);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(ends, 0);
}

TEST_F(TweenTasks, RunsOnThePersistentHolder) {
    // No host component is involved; the holder runs the task, and its first step again happens at
    // the start. The four frames then bring three more values and the ending.
    Engine::TaskHandle handle =
        StudioWorbel::Tools::CoroutineHolder::HoldCoroutine(Tween::Bezier_Linear(1.0f, Record(), CountEnd()));
    ASSERT_TRUE(handle.IsRunning());
    Frames(4, 0.25f);
    EXPECT_THAT(values, Pointwise(FloatNear(1e-5f), {0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(ends, 1);
}
