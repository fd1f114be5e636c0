/*
 * Checks how toolkit components react when an object is enabled, when an interaction or
 * consequence is played, and while a coroutine waits. Most cases build an inactive object, set the
 * component's fields and then activate it, because the component reads those fields as it comes
 * alive. Results are read from the animator, the renderer or a task handle, sometimes at once and
 * sometimes after stepping frames. The fixture adds nothing of its own to the shared engine
 * fixture, so every test builds its own objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../misc/animator_fixture.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/players/interaction.h"
#include "toolkit/trigger/animator_waits.h"
#include "toolkit/trigger/consequence.h"
#include "toolkit/trigger/layer_sorting.h"
#include "toolkit/trigger/random_start_animation.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

class ToolkitTriggers : public EngineTest {};

// Play looks up the container by guid, then compares each trigger name with the animator's
// parameters without regard to case. What it finds is written back into the controller's own
// resources, so "gO" with type 4 becomes "Go" with type 9.
TEST_F(ToolkitTriggers, AnInteractionPlaysItsTriggersMatchingTheParameterIgnoringCase) {
    Animator* animator = MiscTest::MakeAnimated();
    auto* ctl = GameObject::Create("interaction")->AddComponent<InteractionController>();
    InteractionContainer c;
    c.guid.value = "go";
    AnimationTrigger t;
    t.item = animator->gameObject();
    t.trigger = "gO";
    t.type = 4;                            // a wrong kind too: the parameter's own kind wins
    c.triggers = {t, AnimationTrigger()};  // an empty slot is skipped
    ctl->resources = {c};
    ctl->Play("go");
    EXPECT_TRUE(MiscTest::Fired(animator));
    EXPECT_EQ(ctl->resources[0].triggers[0].trigger, "Go") << "the exact name is kept from then on";
    EXPECT_EQ(ctl->resources[0].triggers[0].type, 9);
}

TEST_F(ToolkitTriggers, LayerSortingFollowsThePositionAlongItsAxis) {
    struct Case {
        // Offset expected after the first placement at 1.234 and after the move to 2.0, both added
        // to the renderer's own order of 5. The position counts in hundredths: 1.234 gives 123 and
        // 2.0 gives 200, negated for two of the directions.
        Direction direction;
        Vec3 axis;
        int first, moved;
    };
    for (const Case& c : {Case{Direction::LeftToRight, {1, 0, 0}, 123, 200},
                          Case{Direction::RightToLeft, {1, 0, 0}, -123, -200},
                          Case{Direction::FrontToBack, {0, 0, 1}, -123, -200}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        GameObject* go = GameObject::Create("sprite");
        // Kept inactive until the order, direction, layer and ignore list are set, since
        // activation applies them.
        go->SetActive(false);
        go->transform()->SetPosition(c.axis * 1.234f);
        auto* own = go->AddComponent<SpriteRenderer>();
        own->sortingOrder = 5;
        GameObject* child = GameObject::Create("child");
        child->transform()->SetParent(go->transform());
        auto* skipped = child->AddComponent<SpriteRenderer>();
        auto* sorting = go->AddComponent<LayerSorting>();
        sorting->direction = c.direction;
        sorting->sortingLayer.id = 3;
        sorting->ignore = {skipped};
        go->SetActive(true);
        EXPECT_EQ(own->sortingOrder, 5 + c.first);
        EXPECT_EQ(own->sortingLayerID, 3);
        EXPECT_EQ(skipped->sortingOrder, 0) << "ignored";
        go->transform()->SetPosition(c.axis * 2.0f);
        // The new order must come out as 5 + 200. Building on the order already shown would give
        // 128 + 200 for the first case.
        sorting->SetNewSortingLayer(4);
        Frames(2);
        EXPECT_EQ(own->sortingOrder, 5 + c.moved);
        EXPECT_EQ(own->sortingLayerID, 4);
        // Each enable adds the offset to the renderer's own order, never to an order already offset.
        for (int cycle = 0; cycle < 2; ++cycle) {
            // Two cycles make an accumulating offset visible: the first case would climb from 205
            // to 405 and then 605.
            sorting->SetEnabled(false);
            sorting->SetEnabled(true);
        }
        EXPECT_EQ(own->sortingOrder, 5 + c.moved);
        Frames(2);
        EXPECT_EQ(own->sortingOrder, 5 + c.moved);
        Object::DestroyImmediate(go);
    }
    GameObject* once = GameObject::Create("once");
    once->SetActive(false);
    // 0.025 is 2.5 hundredths, an exact half. Rounding halves away from zero would give 3.
    once->transform()->SetPosition({0, 0.025f, 0});
    auto* r = once->AddComponent<SpriteRenderer>();
    auto* sorting = once->AddComponent<LayerSorting>();
    sorting->direction = Direction::UpToDown;
    sorting->selfDestructAfterInit = true;
    once->SetActive(true);
    EXPECT_EQ(r->sortingOrder, 2) << "2.5 rounds to the even neighbour";
    // The component is looked up only after a frame, as its removal need not be finished when
    // activation returns.
    Frame();
    EXPECT_EQ(once->GetComponent<LayerSorting>(), nullptr) << "it removed itself";
}

TEST_F(ToolkitTriggers, ConsequencesAndRandomStarts) {
    Animator* animator = MiscTest::MakeAnimated();
    Consequence go;
    go._animator = animator;
    go._name = "Go";
    go.Resolve();
    EXPECT_TRUE(MiscTest::Fired(animator)) << "the default type sets the trigger";
    GameObject* door = GameObject::Create("Door");
    // The null entry next to the door checks that a gap in the list does not stop Resolve.
    Consequence close{Consequence::Etype::GameobjectToDisable, {door, nullptr}};
    close.Resolve();
    EXPECT_FALSE(door->activeSelf());

    // Copies of one animated object start at different points of their state, each in [0.1, 1].
    Random::InitState(11);
    std::vector<float> starts;
    // The start time is read straight after activation with no frame in between, so the component
    // has to restart the state while it is being enabled.
    for (int i = 0; i < 8; ++i) {
        Animator* copy = MiscTest::MakeAnimated("Copy");
        copy->gameObject()->SetActive(false);
        copy->gameObject()->AddComponent<RandomStartAnimation>();
        copy->gameObject()->SetActive(true);
        starts.push_back(copy->GetCurrentAnimatorStateInfo(0).normalizedTime);
        EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the current state restarts";
    }
    for (float t : starts) {
        EXPECT_GE(t, 0.1f);
        EXPECT_LE(t, 1.0f);
    }
    // Differing extremes prove that the eight starts are not all one value. The range checks alone
    // would accept a constant.
    EXPECT_NE(*std::min_element(starts.begin(), starts.end()),
              *std::max_element(starts.begin(), starts.end()));
    Animator* still = MiscTest::MakeAnimated("Still");
    still->gameObject()->SetActive(false);
    // The flag is cleared while the object is still inactive. Set after activation, it would come
    // too late to keep the time at 0.
    still->gameObject()->AddComponent<RandomStartAnimation>()->PlayOnWake = false;
    still->gameObject()->SetActive(true);
    EXPECT_EQ(still->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(ToolkitTriggers, WaitsOnTheCurrentStateLength) {
    Resources::RegisterText("anims/OneSecond", R"({ "type": "AnimationClip", "length": 1.0, "loop": true })");
    Resources::RegisterText("anims/Waits", R"({ "type": "AnimatorController", "layers": [ { "name": "Base",
        "defaultState": "Long", "states": [ { "name": "Long", "clip": "@anims/OneSecond" } ] } ] })");
    auto* animator = GameObject::Create("anim")->AddComponent<Animator>();
    animator->controller = dynamic_cast<AnimatorController*>(Resources::LoadAsset("anims/Waits"));
    // One frame lets the animator enter its default state, so that the waits below see a length of
    // 1 second.
    Frame();
    ASSERT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    const float start = Time::time();
    TaskHandle plain =
        CoroutineHolder::HoldCoroutine(Extensions::Extensions_Animator::WaitAnimationEnd(animator));
    // The predicate captures this flag by reference, so setting it later is seen by the coroutine
    // that is already running.
    bool skip = false;
    TaskHandle early = CoroutineHolder::HoldCoroutine(
        Extensions::Extensions_Animator::WaitUntilOrAnimationEnd(animator, [&] { return skip; }));
    Frame(0.1f);
    EXPECT_TRUE(plain.IsRunning());
    skip = true;
    Frame(0.1f);
    EXPECT_FALSE(early.IsRunning()) << "the predicate ends it early";
    EXPECT_TRUE(plain.IsRunning());
    // At most 20 steps of 0.1 seconds, so a wait that never finishes fails the check below and
    // does not hang the test.
    for (int i = 0; i < 20 && plain.IsRunning(); ++i) Frame(0.1f);
    EXPECT_FALSE(plain.IsRunning());
    // The wait can only end on a frame, and frames are 0.1 seconds apart, hence a tolerance of one
    // and a half steps.
    EXPECT_NEAR(Time::time() - start, 1.0f, 0.15f);
}

}  // namespace
