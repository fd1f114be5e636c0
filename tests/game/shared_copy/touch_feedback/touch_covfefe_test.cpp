/*
 * Checks the touch feedback of a toy: damped motions, particle clones and sounds, each started by
 * its index in a list on the component. The two curves are tested as plain functions first; the
 * other tests run the component frame by frame. Running motions sit in one slot per kind (0
 * rotation, 1 scale, 2 translation), so a new start replaces a motion of its own kind and leaves
 * the others alone. Motions work from the pose the object had when it was set up and must bring it
 * back there exactly.
 */
#include "game/shared_copy/touch_feedback/touch_covfefe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"
#include "tests/game/shared_copy/sound/sound_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

using Movement = TouchCovfefe::EMovement;

class Feedback : public SoundTest {
protected:
    // The object is inactive while its pose and effects are set, so the component first becomes
    // active with both in place. That pose is the rest pose the tests compare against, so set it
    // here and not after the call.
    TouchCovfefe* Make(std::vector<TouchCovfefe::Data> effects, Vec3 position = {}, Vec3 scale = {1, 1, 1}) {
        GameObject* go = GameObject::Create("Toy");
        go->SetActive(false);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalScale(scale);
        auto* fx = go->AddComponent<TouchCovfefe>();
        fx->effects = std::move(effects);
        go->SetActive(true);
        return fx;
    }
    // Signed z angle in (-180, 180].
    static float Z(const TouchCovfefe* fx) {
        // Angles above 180 are folded to negative ones, for example 330 becomes -30, so a swing
        // through rest shows up as a change of sign.
        float z = fx->transform()->eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

// Bounce starts at its second value, the peak, and dies away towards the first. FullControle
// starts and ends at its first value and swings in between.
TEST(FeedbackCurves, StartAndEndValues) {
    EXPECT_FLOAT_EQ(TouchCovfefe::Bounce(0.0f, 1.0f, 0.0f, 3), 1.0f);
    // At the end the decay factor is 2.7^-5, about 0.007, so the curve comes close to rest without
    // reaching it. Exact rest at the end of a motion can't come from this formula alone.
    EXPECT_NEAR(TouchCovfefe::Bounce(0.0f, 1.0f, 1.0f, 3), std::pow(2.7f, -5.0f) * std::cos(30.0f), 1e-6f);
    EXPECT_FLOAT_EQ(TouchCovfefe::FullControle(2.0f, 3.0f, 0.0f, 2), 2.0f);
    EXPECT_NEAR(TouchCovfefe::FullControle(2.0f, 3.0f, 1.0f, 2), 2.0f, 1e-6f);
    // An eighth of the way through a single swing the sine is taken at pi/4, and the amplitude has
    // dropped to 1 - 0.125 = 0.875, giving about 0.619.
    EXPECT_NEAR(TouchCovfefe::FullControle(0.0f, 1.0f, 0.125f, 1), 0.875f * std::sin(0.785398f), 1e-5f);
    const Vec3 v = TouchCovfefe::Bounce(Vec3{1, 2, 3}, Vec3{3, 2, 1}, 0.0f, 1);
    EXPECT_EQ(v, (Vec3{3, 2, 1}));
}

TEST_F(Feedback, RotationJumpsToThePeakSwingsThroughRestAndEndsExactlyThere) {
    TouchCovfefe* fx = Make({{Movement::rotation, {0, 0, 30}, 1.0f, 3}});
    // Gives the clock a step of 0.03 s before the start, since StartCase takes its first step at
    // once. The expected angle is 30 * 2.7^(-5 * 0.03), about 25.85 degrees.
    Frame(0.03f);
    fx->StartCase(0);
    EXPECT_NEAR(Z(fx), 30.0f * std::pow(2.7f, -0.15f), 0.5f) << "first step at once";
    EXPECT_GT(Z(fx), 25.0f);
    int crossings = 0;
    float previous = Z(fx);
    // 40 frames of 0.03 s make 1.2 s, enough to outlast the 1 s motion.
    for (int i = 0; i < 40; ++i) {
        Frame(0.03f);
        // Exactly 0 counts as not positive, so a tiny last step from a positive angle to rest
        // would look like a crossing. The threshold leaves such steps out.
        if ((previous > 0) != (Z(fx) > 0) && std::fabs(Z(fx) - previous) > 1e-3f) ++crossings;
        previous = Z(fx);
    }
    EXPECT_GE(crossings, 3) << "swings through 0 several times";
    EXPECT_FLOAT_EQ(Z(fx), 0.0f) << "ends exactly at rest";
    EXPECT_FALSE(fx->motions()[0].IsRunning());
}

TEST_F(Feedback, ScalePulsesXAndYAroundTheInitialSizeAndLeavesZ) {
    // The effect is a factor on the initial size: 2 * 1.5 = 3 is the upper bound for x and y. The
    // z factor of 1.5 is given too, and must have no effect.
    TouchCovfefe* fx = Make({{Movement::scale, {1.5f, 1.5f, 1.5f}, 1.0f, 2}}, {}, {2, 2, 2});
    float highest = 0.0f;
    float lowest = 10.0f;
    fx->StartCase(0);
    for (int i = 0; i < 60; ++i) {
        Frame(0.02f);
        const Vec3 s = fx->transform()->localScale();
        EXPECT_FLOAT_EQ(s.z, 2.0f);
        EXPECT_FLOAT_EQ(s.x, s.y);
        highest = std::max(highest, s.x);
        lowest = std::min(lowest, s.x);
    }
    EXPECT_GT(highest, 2.6f) << "up to about 1.5 times";
    EXPECT_LE(highest, 3.0f);
    EXPECT_LT(lowest, 1.6f) << "and below, as it oscillates";
    EXPECT_EQ(fx->transform()->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(Feedback, RestartingAKindReplacesItWithoutDriftAndKindsRunTogether) {
    TouchCovfefe* fx = Make(
        {{Movement::translation, {0, 2, 0}, 0.5f, 2}, {Movement::rotation, {0, 0, 40}, 0.5f, 2}}, {1, 0, 0});
    fx->StartCase(0);
    Frames(3);
    // A copy of the handle, because the slot holds the second motion after the restart and could
    // no longer tell whether the first one stopped.
    const TaskHandle first = fx->motions()[2];
    fx->StartCase(0);
    EXPECT_FALSE(first.IsRunning()) << "the first motion was stopped";
    EXPECT_TRUE(fx->motions()[2].IsRunning());
    fx->StartCase(1);
    EXPECT_TRUE(fx->motions()[2].IsRunning()) << "another kind leaves it running";
    EXPECT_TRUE(fx->motions()[0].IsRunning());
    Frames(40);
    // The restart happens while the object is displaced. Had it taken that position as its base,
    // the motion would end away from (1, 0, 0).
    EXPECT_EQ(fx->transform()->localPosition(), (Vec3{1, 0, 0})) << "computed from the initial position";
    EXPECT_FLOAT_EQ(Z(fx), 0.0f);
}

TEST_F(Feedback, EnablingSnapsBackAndStartOnAwakeRunsEveryMotion) {
    GameObject* go = GameObject::Create("Toy");
    go->SetActive(false);
    auto* fx = go->AddComponent<TouchCovfefe>();
    fx->effects = {{Movement::translation, {0, 3, 0}, 0.5f, 1}, {Movement::scale, {2, 2, 2}, 0.5f, 1}};
    // Set while the object is still inactive, because the motions start on activation, without any
    // StartCase.
    fx->startOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(fx->motions()[2].IsRunning());
    EXPECT_TRUE(fx->motions()[1].IsRunning());
    Frames(2);
    EXPECT_NE(go->transform()->localPosition(), (Vec3{0, 0, 0}));

    fx->SetEnabled(false);
    go->transform()->SetLocalPosition({9, 9, 9});
    fx->SetEnabled(true);
    // No frame runs between enabling and this check, so the snap back to the initial position
    // happens during SetEnabled itself.
    EXPECT_EQ(go->transform()->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(Feedback, MotionOfADestroyedObjectEndsQuietly) {
    TouchCovfefe* fx = Make({{Movement::rotation, {0, 0, 30}, 1.0f, 3}});
    fx->StartCase(0);
    // Kept apart from the component, whose slots must not be read once its object is destroyed.
    const TaskHandle motion = fx->motions()[0];
    Object::Destroy(fx->gameObject());
    Frames(3);
    EXPECT_FALSE(motion.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(Feedback, ParticlesAreClonedUnrotatedAtTheirPlaceAndDestroyedAfterFourSeconds) {
    Resources::RegisterText("templates/Sparkles", R"({ "object": { "name": "Sparkles", "rotation": [0, 90, 0],
        "components": [ { "type": "ParticleSystem" } ] } })");
    TouchCovfefe* fx = Make({}, {1, 0, 0});
    // Both the template (90 degrees) and the toy (45 degrees) are turned about y, so a clone that
    // took over either rotation would fail the identity check below.
    fx->transform()->SetRotation(Quat::Euler(0, 45, 0));
    fx->particle.emplace_back(Resources::LoadTemplate("templates/Sparkles"));
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 5, 0});

    auto clone = [] { return GameObject::Find("Sparkles(Clone)"); };
    // One row for each way of calling StartParticle. A null parent means that the clone stands
    // free in the scene, and the position is in world space even where there is a parent.
    struct Case {
        std::function<void()> start;
        Transform* parent;
        Vec3 at;
    };
    const Case cases[] = {
        {[&] { fx->StartParticle(0); }, fx->transform(), {1, 0, 0}},
        {[&] { fx->StartParticle(0, other); }, other->transform(), {0, 5, 0}},
        {[&] {
             fx->StartParticle(0, Vec3{3, 3, 3});
         },
         nullptr,
         {3, 3, 3}},
        {[&] {
             fx->StartParticle(0, other, Vec3{-1, 0, 0});
         },
         other->transform(),
         {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        c.start();
        // A Ref turns false once its object is destroyed, so it can be tested after the clone's
        // end. Each clone must be gone before the next row, since clones are found by name.
        Ref<GameObject> made(clone());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->transform()->parent(), c.parent);
        const Vec3 p = made->transform()->position();
        EXPECT_NEAR(p.x, c.at.x, 1e-4f);
        EXPECT_NEAR(p.y, c.at.y, 1e-4f);
        EXPECT_NEAR(p.z, c.at.z, 1e-4f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::fabs(Quat::Dot(made->transform()->rotation(), Quat::Identity)), 1.0f, 1e-5f);
        EXPECT_TRUE(made->GetComponent<ParticleSystem>()->isPlaying());
        Frames(15, 0.25f);  // 3.75 s
        EXPECT_TRUE(made);
        // Two more frames bring the total to 4.25 s, past the 4 s lifetime.
        Frames(2, 0.25f);
        EXPECT_FALSE(made) << "destroyed 4 s after it was made";
    }
}

TEST_F(Feedback, SoundsPlayByIndexAtTheObjectAndBadIndicesOnlyLog) {
    auto* bank = Resources::CreateInMemory<ClipBank>();
    bank->audioClips.emplace_back(Clip("giggle", 0.5f));
    TouchCovfefe* fx = Make({}, {2, 0, 0});
    PlayAudio giggle;
    giggle.play = DataEnum_ClipBank(bank, "giggle");
    giggle.attachToObject = true;
    fx->play.push_back(giggle);
    fx->StartAudio(0);
    EXPECT_EQ(PlayingSources(), 1);
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 0, 7});
    fx->StartAudio(0, other);
    // attachToObject makes the playing source a child of the object passed in, here the other one
    // and not the toy.
    ASSERT_EQ(other->transform()->childCount(), 1);
    EXPECT_EQ(other->transform()->GetChild(0)->position(), (Vec3{0, 0, 7}));
    EXPECT_EQ(PlayingSources(), 2);

    log.Clear();
    // Three bad indices for three lists: 3 with one sound, 0 with no particles and -1 with no
    // effects. Each logs one error, and the count of playing sources stays at 2.
    fx->StartAudio(3);
    fx->StartParticle(0);
    fx->StartCase(-1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(PlayingSources(), 2);
}

}  // namespace
