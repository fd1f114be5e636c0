// Throwing balls in mode Throw, and what a ball does when it hits something.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/reactions/push_paper.h"
#include "game/reactions/reaction_touch.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"
#include "reactions_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace ReactionTesting;
using MiscTest::Fired;
using MiscTest::MakeAnimated;

namespace {

// Fixture for two kinds of test. ThrowMode sets up a manager that turns touches into balls, while
// Target and Ball build the two sides of a hit directly, so the collision tests need neither input
// nor a manager.
class Throwing : public ReactionsTest {
protected:
    void SetUp() override {
        ReactionsTest::SetUp();
        Resources::RegisterText("templates/Spark", R"({"object": {"name": "Spark"}})");
        // Without gravity and torque the ball flies straight, and the force of 10 gives the speed
        // of 10 that the release test measures.
        Resources::RegisterText("templates/ReactBall", R"({"object": {"name": "Ball", "components": [
            {"type": "SphereCollider", "radius": 0.25},
            {"type": "Rigidbody", "useGravity": false},
            {"type": "PushPaper", "force": 10, "torque": 0, "particleEffect": [0]},
            {"type": "TouchCovfefe", "particle": ["@templates/Spark"]}]}})");
        ballTemplate = Resources::LoadTemplate("templates/ReactBall");
        ASSERT_NE(ballTemplate, nullptr);
    }

    // MakeReactions comes first because the next line already uses `reactions`. The ball is set
    // before the mode, so the first release has something to throw.
    void ThrowMode() {
        MakeReactions();
        reactions->ball = ballTemplate;
        EnterFinalView();
        reactions->SetCurrentAction(Action::Throw);
    }

    // A root object with an IReactions and a unit box part as its child at `at`.
    HitCounter* Target(const std::string& name, Vec3 at) {
        // The root carries the reaction but no collider, and the part carries the collider but no
        // reaction. A ball therefore touches the part and has to find the HitCounter from there.
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition(at);
        GameObject* part = GameObject::Create(name + "Part");
        part->transform()->SetParent(root->transform(), false);
        part->AddComponent<BoxCollider>();
        return root->AddComponent<HitCounter>();
    }

    // A ball clone made the way the manager makes one, at `at`.
    PushPaper* Ball(Vec3 at) {
        GameObject* ball = GameObject::Instantiate(ballTemplate, at, Quat::Identity);
        return ball->GetComponent<PushPaper>();
    }

    GameObject* ballTemplate = nullptr;
};

TEST_F(Throwing, AReleaseThrowsOneBallFromBelowTheCameraAlongTheReleaseRay) {
    ThrowMode();
    InputInjector::TouchBegin(0, {600, 300});
    Frame();
    EXPECT_TRUE(reactions->processed);
    EXPECT_TRUE(All<PushPaper>().empty()) << "nothing is thrown before the release";
    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_FALSE(reactions->processed);
    std::vector<PushPaper*> balls = All<PushPaper>();
    ASSERT_EQ(balls.size(), 1u);
    Transform* ball = balls[0]->transform();
    // The scale is drawn from a range, so the checks are its bounds and that the three axes share
    // one value.
    const float scale = ball->localScale().x;
    EXPECT_GE(scale, reactions->scaleBall.min);
    EXPECT_LE(scale, reactions->scaleBall.max);
    EXPECT_EQ(ball->localScale(), Vec3(scale, scale, scale));
    // Read before further frames run: the release frame has created the ball but not yet moved it,
    // which allows the tight tolerance.
    EXPECT_NEAR(ball->position().y, -1.0f, 1e-4f);
    EXPECT_NEAR(ball->position().z, -10.0f, 1e-4f);

    // It flies along the ray through the lifted finger (right of the centre, into the screen).
    const Vec3 direction = camera->ScreenPointToRay({600, 300, 0}).direction;
    Frames(5);
    const Vec3 velocity = balls[0]->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(velocity.Normalized().x, direction.x, 1e-3f);
    EXPECT_NEAR(velocity.Normalized().z, direction.z, 1e-3f);
    EXPECT_NEAR(velocity.Length(), 10.0f, 0.1f);
    EXPECT_GT(ball->position().x, 0.0f);

    // Nothing here hits or destroys the ball, so it has to go by itself.
    Frames(200);  // 4 s
    EXPECT_TRUE(All<PushPaper>().empty());
}

TEST_F(Throwing, ACancelledPressThrowsNothingAndTwoTapsThrowTwoBalls) {
    ThrowMode();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    // ReleaseAll drops the press, so the TouchEnd that follows has no press left to turn into a
    // throw.
    manager->ReleaseAll();  // what a mode button does
    InputInjector::TouchEnd(0);
    Frames(2);
    EXPECT_TRUE(All<PushPaper>().empty());
    EXPECT_FALSE(reactions->processed);

    Tap();
    Tap();
    EXPECT_EQ(All<PushPaper>().size(), 2u);

    // Other modes throw nothing, and neither does a manager without a ball.
    reactions->SetCurrentAction(Action::Touch);
    Tap();
    reactions->SetCurrentAction(Action::Throw);
    reactions->ball = nullptr;
    Tap();
    // Still two means that nothing was added and also that both earlier balls are alive, so this
    // has to run within a ball's lifetime.
    EXPECT_EQ(All<PushPaper>().size(), 2u);
}

TEST_F(Throwing, ABallHittingAPartMakesTheRootReactAndPlaysItsEffectsThere) {
    HitCounter* toy = Target("Toy", {0, 0, 0});
    PushPaper* ball = Ball({0, 0, -3});
    ball->Eject({0, 0, 1});
    // Stops at the first hit, with 50 frames as the limit. From z -3 to the near face at -0.5,
    // less the radius of 0.25, the ball travels 2.25 units; at speed 10 that takes 0.225 s, about
    // 12 frames of 0.02 s.
    for (int i = 0; i < 50 && toy->hits == 0; ++i) Frame();
    EXPECT_EQ(toy->hits, 1);
    EXPECT_TRUE(ball->done);
    // The ball's particle is a child of the root, at the contact (the part's near face).
    Transform* root = toy->transform();
    // Child 0 is the box part from Target and child 1 the spark; the count is fatal so that
    // GetChild(1) is valid.
    ASSERT_EQ(root->childCount(), 2);
    Transform* spark = root->GetChild(1);
    EXPECT_EQ(spark->gameObject()->name().rfind("Spark", 0), 0u) << spark->gameObject()->name();
    EXPECT_NEAR(spark->position().z, -0.5f, 0.1f);
}

TEST_F(Throwing, OnlyOnceCountsTheFirstReactingHitOnly) {
    // Contacts delivered as the physics module delivers them.
    for (bool onlyOnce : {false, true}) {
        SCOPED_TRACE(onlyOnce);
        HitCounter* first = Target("First", {0, 5, 0});
        HitCounter* second = Target("Second", {0, 8, 0});
        GameObject* bare = GameObject::Create("Wall");
        auto* wall = bare->AddComponent<BoxCollider>();
        PushPaper* ball = Ball({0, 20, 0});
        ball->onlyOnce = onlyOnce;
        // No frame runs between this push and the checks, so the physics adds no contacts to the
        // handmade ones.
        ball->Eject({0, -1, 0});
        auto contact = [&](GameObject* hit) {
            Collision c;
            // For a target this finds the part's collider, so the collision names the part as the
            // object hit, not the root.
            c.collider = hit->GetComponentInChildren<Collider>();
            c.gameObject = c.collider->gameObject();
            c.contacts.push_back({hit->transform()->position()});
            ball->OnCollisionEnter(c);
        };
        contact(bare);  // no reaction on the root: nothing counts
        EXPECT_FALSE(ball->done);
        contact(first->gameObject());
        contact(second->gameObject());
        contact(first->gameObject());
        // With onlyOnce off, the contacts first, second, first count as 2 and 1. With it on, the
        // first one uses up the ball and gives 1 and 0; the wall before it did not use it up.
        EXPECT_EQ(first->hits, onlyOnce ? 1 : 2);
        EXPECT_EQ(second->hits, onlyOnce ? 0 : 1);
        (void)wall;
        Object::Destroy(ball->gameObject());
        Frame();
    }
}

TEST_F(Throwing, AHitReactionTargetPlaysItsHitAnimation) {
    Animator* anim = MakeAnimated("Tree");
    auto* tree = anim->gameObject()->AddComponent<ReactionTouch>();
    // The hit lands on the Trunk child, while the reaction and the animator sit on the tree, which
    // onHit also names as the object to animate.
    tree->onHit.item = anim->gameObject();
    tree->onHit.trigger = "Go";
    GameObject* trunk = GameObject::Create("Trunk");
    trunk->transform()->SetParent(anim->gameObject()->transform(), false);
    trunk->AddComponent<BoxCollider>();
    PushPaper* ball = Ball({0, 0, -3});
    ball->Eject({0, 0, 1});
    for (int i = 0; i < 50 && !ball->done; ++i) Frame();
    EXPECT_TRUE(ball->done);
    EXPECT_TRUE(Fired(anim));
}

}  // namespace
