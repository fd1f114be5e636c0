// Touch reactions of the final view: only in mode Touch, only in EndStatic, never on a cancelled press.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "game/reactions/reaction_touch.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"
#include "reactions_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace ReactionTesting;

namespace {

// A tree at the origin, in the middle of the camera's view, with one scaling effect and one leaf
// particle. Each reaction adds a leaf as a child of the tree, so counting children counts
// reactions.
class TouchReactions : public ReactionsTest {
protected:
    void SetUp() override {
        ReactionsTest::SetUp();
        // The template is registered first because LoadTemplate looks it up by this path a few
        // lines below.
        Resources::RegisterText("templates/Leaf", R"({"object": {"name": "Leaf"}})");
        GameObject* go = GameObject::Create("Tree");
        go->transform()->SetPosition({0, 0, 0});
        go->AddComponent<BoxCollider>();
        feedback = go->AddComponent<TouchCovfefe>();
        feedback->particle = {Resources::LoadTemplate("templates/Leaf")};
        TouchCovfefe::Data wobble;
        wobble.movement = TouchCovfefe::EMovement::scale;
        wobble.valueMax = {1.5f, 1.5f, 1.5f};
        wobble.time = 1.0f;
        wobble.movementQt = 2;
        feedback->effects = {wobble};
        tree = go->AddComponent<ReactionTouch>();
        // These are indices into the feedback's effects and particle lists, which hold one entry
        // each, so 0 is the only one that exists.
        tree->onTouchEffect = {0};
        tree->onTouchParticle = {0};
        // Comes last because it runs a frame, and the tree should be complete by then.
        MakeReactions();
    }

    // Leaves spawned under the tree so far.
    int Leaves() const { return tree->transform()->childCount(); }

    TouchCovfefe* feedback = nullptr;
    ReactionTouch* tree = nullptr;
};

TEST_F(TouchReactions, OnlyModeTouchReactsAndTheOtherModesConsumeTheTouch) {
    EnterFinalView();
    ASSERT_TRUE(tree->Enabled());
    struct Case {
        Action action;
        bool reacts;
    };
    const Case cases[] = {{Action::None, false},
                          {Action::Camera, false},
                          {Action::Throw, false},
                          {Action::Viewer, false},
                          {Action::Touch, true}};
    // Leaves stay under the tree from one case to the next, so the expected total is carried
    // along: 0 for the first four modes, then 1 for Touch. The log is cleared per case instead.
    int leaves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Reactions::ActionName(c.action));
        reactions->SetCurrentAction(c.action);
        log.Clear();
        Tap();
        EXPECT_EQ(log.Contains("Reaction : Touch On Tree"), c.reacts);
        if (c.reacts) ++leaves;
        EXPECT_EQ(Leaves(), leaves);
        // -1 means that no touch is held. Modes that don't react must let go of the touch too, or
        // the target would stay blocked for the next tap.
        EXPECT_EQ(tree->idInterraction, -1);
        EXPECT_EQ(manager->OnRelease.Count(), 0u) << "the target unsubscribes after each release";
    }
    // The reaction's motion runs, its particle sits at the tree.
    EXPECT_TRUE(feedback->motions()[1].IsRunning());
    EXPECT_EQ(tree->transform()->GetChild(0)->position(), Vec3(0, 0, 0));
    // The scale grows over time from 1 towards 1.5, so a couple of frames are needed before a
    // change can be measured.
    Frames(2);
    EXPECT_GT(tree->transform()->localScale().x, 1.01f);
}

TEST_F(TouchReactions, ACancelledPressNeverReacts) {
    EnterFinalView();
    reactions->SetCurrentAction(Action::Touch);
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    // The release comes while the finger is still down. The tree forgets the touch at once, so
    // lifting the finger afterwards finds nothing to react to.
    manager->ReleaseAll();  // a camera drag or a mode button
    EXPECT_EQ(tree->idInterraction, -1);
    InputInjector::TouchEnd(0);
    Frames(2);
    EXPECT_FALSE(log.Contains("Reaction : "));
    EXPECT_EQ(Leaves(), 0);
    // The next tap reacts normally.
    Tap();
    EXPECT_TRUE(log.Contains("Reaction : Touch On Tree"));
    EXPECT_EQ(Leaves(), 1);
}

TEST_F(TouchReactions, TargetsAreTouchableOnlyInTheFinalView) {
    EXPECT_FALSE(tree->enabled());
    EXPECT_FALSE(tree->Enabled());
    // Touch mode is chosen on purpose, so that only the game state can be what blocks this tap.
    reactions->SetCurrentAction(Action::Touch);
    Tap();
    EXPECT_EQ(Leaves(), 0);
    EnterFinalView();
    EXPECT_TRUE(tree->enabled());
    EXPECT_TRUE(tree->Enabled());
    GameMode::Instance()->ChangeState(GameMode::States::Camera);
    EXPECT_FALSE(tree->Enabled());
}

TEST_F(TouchReactions, ABrokenReactionEndsQuietly) {
    EnterFinalView();
    reactions->SetCurrentAction(Action::Touch);
    // The effects list has a single entry, so index 7 is out of range. The bad effect is skipped
    // without holding back the particle.
    tree->onTouchEffect = {7};  // no such motion
    Tap();
    EXPECT_TRUE(log.Contains("Reaction : Touch On Tree"));
    EXPECT_EQ(Leaves(), 1) << "the particle still plays";
    // With the feedback component gone, neither effect nor particle can play. The one leaf from
    // the first tap stays, so the count remains 1 through both later taps.
    Object::DestroyImmediate(feedback);
    Tap();
    EXPECT_EQ(Leaves(), 1);
    Tap();  // and the target stays usable
    EXPECT_EQ(tree->idInterraction, -1);
}

}  // namespace
