/*
 * Checks the easing formulas alone, then the tasks that move an object with them over several
 * frames. A host component runs the tween tasks and samples the moved object's x in LateUpdate, so
 * a test can compare the path as well as the end position. Frames of 0.25 against a duration of 1
 * put the steps at quarters of the way, where the eased share is 0.1, 0.5 and 0.9.
 */
#include "game/shared_copy/tween/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

using Engine::Vec2;
using Engine::Vec3;
using StudioWorbel::WorbelColors::Tween;

namespace {

class GameTweenTestHost : public Engine::Component {
    ENGINE_OBJECT(GameTweenTestHost, Engine::Component)
public:
    Engine::Ref<Engine::GameObject> watched;
    std::vector<float> xs;  // the watched object's x after each frame's task pass
protected:
    void LateUpdate() override {
        if (Engine::GameObject* go = watched.Get()) xs.push_back(go->transform()->position().x);
    }
};
ENGINE_REGISTER(GameTweenTestHost) {}

class GameTween : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = Engine::GameObject::Create("Host")->AddComponent<GameTweenTestHost>();
        mover = Engine::GameObject::Create("Mover");
        host->watched = mover;
        Frame(0.25f);  // a started task's first step uses this frame's delta
        // The frame above has already added a sample; without this, xs[0] would not belong to the
        // test's own move.
        host->xs.clear();
    }
    GameTweenTestHost* host = nullptr;
    Engine::GameObject* mover = nullptr;
    int ends = 0;
};

}  // namespace

TEST(GameTweenFormulas, EaseOnValuesAndPoints) {
    EXPECT_NEAR(Tween::EasyOut(0.0f, 10.0f, 0.25f), 1.0f, 1e-5f);
    EXPECT_EQ(Tween::EasyOut(0.0f, 10.0f, 3.0f), 10.0f);
    Vec3 p = Tween::EasyOut(Vec3{0, 0, 0}, Vec3{10, 20, -10}, 0.75f);
    EXPECT_NEAR(p.x, 9.0f, 1e-4f);
    EXPECT_NEAR(p.y, 18.0f, 1e-4f);
    EXPECT_NEAR(p.z, -9.0f, 1e-4f);
    EXPECT_EQ(Tween::EasyOut(Vec2{1, 1}, Vec2{3, 5}, -1.0f), (Vec2{1, 1}));
}

TEST_F(GameTween, MoveEndsExactlyAtTheTarget) {
    host->StartTask(Tween::EasyOut(Vec3{0, 1, 0}, Vec3{10, 1, 0}, mover, 1.0f, [this] { ++ends; }));
    EXPECT_NEAR(mover->transform()->position().x, 1.0f, 1e-5f) << "the first step moves at once";
    // StartTask has used the first quarter, so these frames continue at progress 0.5 (x = 5), 0.75
    // (x = 9) and 1. The frames left over show that the object stays at the target and the
    // callback is not called again.
    Frames(6, 0.25f);
    ASSERT_EQ(host->xs.size(), 6u);
    EXPECT_NEAR(host->xs[0], 5.0f, 1e-4f);
    EXPECT_NEAR(host->xs[1], 9.0f, 1e-4f);
    EXPECT_EQ(mover->transform()->position(), (Vec3{10, 1, 0}));
    EXPECT_EQ(ends, 1);
}

TEST_F(GameTween, EasyInMovesBackAndZeroTimeJumps) {
    // EasyIn runs from the second point back to the first: a quarter of the way from 10 to 0
    // leaves x at 9.
    host->StartTask(Tween::EasyIn(Vec3{0, 0, 0}, Vec3{10, 0, 0}, mover, 1.0f, [this] { ++ends; }));
    EXPECT_NEAR(mover->transform()->position().x, 9.0f, 1e-4f);
    Frames(6, 0.25f);
    EXPECT_EQ(mover->transform()->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(ends, 1);

    host->StartTask(Tween::EasyOut(Vec3{0, 0, 0}, Vec3{4, 0, 0}, mover, 0.0f));
    // No frame has run since StartTask, so a zero duration has to reach the target inside that
    // call.
    EXPECT_EQ(mover->transform()->position(), (Vec3{4, 0, 0}));
}

TEST_F(GameTween, DestroyedObjectEndsTheMoveQuietly) {
    Engine::TaskHandle handle =
        host->StartTask(Tween::EasyOut(Vec3{0, 0, 0}, Vec3{10, 0, 0}, mover, 1.0f, [this] { ++ends; }));
    Engine::Object::Destroy(mover);
    Frames(3, 0.25f);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(log.Lines().empty());
}
