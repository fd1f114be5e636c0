/*
 * Exercises the game's animation actions against an animator, along with its null test, compass
 * directions, consequences and random clip start. PlayAnimations takes a record: if the animator
 * is missing, it is filled from the item and the kind becomes a trigger; if it is set, the stored
 * kind decides what is written. The delayed records use their delay as a wait for triggers but as
 * the value itself for a float parameter. Values written without a wait are read back right after
 * the call, with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../toolkit/misc/animator_fixture.h"
#include "engine/animation/animation.h"
#include "game/shared_copy/consequence.h"
#include "game/shared_copy/game_actions.h"
#include "game/shared_copy/random_start_animation.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/is_null.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using MiscTest::Fired;
using MiscTest::MakeAnimated;

namespace {

class GameGameActions : public EngineTest {};

TEST_F(GameGameActions, RecordWithoutAnimatorPlaysAsTriggerWhateverKindWasStored) {
    Animator* animator = MakeAnimated();
    DataEnum_Animation record;
    record.item = animator->gameObject();
    record.trigger = "Go";
    // Kind 1 is stored here but replaced, because the record has no animator yet; the call writes
    // both the animator and kind 9 back into the record.
    record.type = 1;
    GameActions::PlayAnimations(record);
    EXPECT_EQ(record.animator.Get(), animator);
    EXPECT_EQ(record.type, 9);
    EXPECT_TRUE(Fired(animator));

    // A record whose animator is set keeps its kind.
    DataEnum_Animation speed = record;
    speed.trigger = "Speed";
    speed.type = 1;
    GameActions::PlayAnimations(speed);
    EXPECT_EQ(speed.type, 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

TEST_F(GameGameActions, DelayedFormsSetOtherKindsAtOnceAndWaitForTriggers) {
    Animator* animator = MakeAnimated();
    DataEnum_Animation_Delayed delayed;
    delayed.item = animator->gameObject();
    delayed.animator = animator;
    delayed.trigger = "Speed";
    delayed.type = 1;
    // For kind 1 the delay is no wait but the number written to the parameter, so Speed is 0.4 at
    // once.
    delayed.delay = 0.4f;
    GameActions::PlayAnimations(delayed);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.4f);

    DataEnum_Animation_RandomDelayed ranged;
    ranged.item = animator->gameObject();
    ranged.animator = animator;
    ranged.trigger = "Speed";
    ranged.type = 1;
    // Here the value is drawn between the two delays, so the checks are bounds.
    ranged.delay = 2.0f;
    ranged.maxDelay = 3.0f;
    GameActions::PlayAnimations(ranged);
    EXPECT_GE(animator->GetFloat("Speed"), 2.0f);
    EXPECT_LE(animator->GetFloat("Speed"), 3.0f);

    // A trigger waits `delay` seconds of game time on the holder.
    DataEnum_Animation_Delayed later;
    later.item = animator->gameObject();  // no animator: filled from the item, kind forced to trigger
    later.trigger = "Go";
    later.type = 1;
    later.delay = 0.5f;
    GameActions::PlayAnimations(later);
    EXPECT_FALSE(Fired(animator));
    // 0.25 and 0.5 are exact in binary, so two such frames add up to the delay without rounding
    // and the trigger is due in the second one.
    Frame(0.25f);
    EXPECT_FALSE(Fired(animator));
    Frame(0.25f);
    EXPECT_TRUE(Fired(animator));
}

TEST_F(GameGameActions, CoreOperationIsTheToolkitOne) {
    Animator* animator = MakeAnimated();
    GameObject* go = animator->gameObject();
    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up
    // would give 3 for the first, truncating 3 for the second.
    GameActions::PlayAnimations(go, animator, "Count", true, 3, 2.5f);
    EXPECT_EQ(animator->GetInteger("Count"), 2);
    GameActions::PlayAnimations(go, animator, "Count", true, 3, 3.5f);
    EXPECT_EQ(animator->GetInteger("Count"), 4);
    GameActions::PlayAnimations(go, "disable");
    EXPECT_FALSE(go->activeSelf());
    GameActions::PlayAnimations(animator, "Go");  // forces the object active
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(Fired(animator));
}

TEST_F(GameGameActions, OrientationIsABitSetOfCompassDirections) {
    struct Case {
        Vec3 to;
        Orientation expected;
    };
    // Positive x is east, negative z is north, and y plays no part: {-1, 5, 1} is south-west in
    // spite of the 5, and {0, 7, 0} has no direction.
    const std::vector<Case> cases = {
        {{1, 0, -1}, Orientation::NORTH_EAST},  // 33
        {{-1, 5, 1}, Orientation::SOUTH_WEST}, {{0, 0, 2}, Orientation::SOUTH},
        {{-3, 0, 0}, Orientation::WEST},       {{0, 7, 0}, Orientation::NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(GameActions::GetOrientation(Vec3(0, 0, 0), c.to), c.expected);
    // 33 is 32 + 1, one bit for each of the two directions.
    EXPECT_EQ(static_cast<int>(GameActions::GetOrientation(Vec3(0, 0, 0), Vec3(1, 0, -1))), 33);
}

TEST_F(GameGameActions, GameNullTestKeepsDestroyedObjects) {
    GameObject* go = GameObject::Create("Gone");
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    Frame();
    EXPECT_FALSE(GameActions::IsNull(ref)) << "destroyed is not null for the game's test";
    EXPECT_TRUE(StudioWorbel::Tools::IsNull(ref)) << "but it is for the toolkit's";
    EXPECT_TRUE(GameActions::IsNull(Ref<GameObject>()));
    EXPECT_TRUE(GameActions::IsNull(static_cast<Object*>(nullptr)));
}

TEST_F(GameGameActions, ConsequenceResolvesByItsType) {
    Animator* animator = MakeAnimated();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Consequence c;
    c._animator = animator;
    // The null entry has to be skipped by both the disabling and the enabling run.
    c._gameObjects = {a, b, nullptr};

    c._type = Consequence::Etype::GameobjectToDisable;
    c.Resolve();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    c._type = Consequence::Etype::GameobjectToEnable;
    c.Resolve();
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());

    c._type = Consequence::Etype::AnimatorBoolean;
    c._name = "On";
    c._boolValue = true;
    c.Resolve();
    EXPECT_TRUE(animator->GetBool("On"));
    // For this type `_name` is a state to play, not a parameter as just before.
    c._type = Consequence::Etype::AnimatorToPlay;
    c._name = "Fired";
    c.Resolve();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fired"));

    Consequence missing;
    missing._name = "Go";
    missing.Resolve();  // no animator: nothing
}

TEST_F(GameGameActions, RandomStartAnimationStartsTheLegacyClipSomewhereInside) {
    auto* clip = Resources::CreateInMemory<AnimationClip>();
    clip->SetName("Idle");
    clip->SetLength(2.0f);
    GameObject* go = GameObject::Create("Fish");
    // The clip is set while the object is inactive, so it is there when RandomStartAnimation wakes
    // on activation.
    go->SetActive(false);
    auto* animation = go->AddComponent<Animation>();
    animation->SetClip(clip);
    go->AddComponent<RandomStartAnimation>();
    go->SetActive(true);
    AnimationState* state = animation->GetState("Idle");
    ASSERT_NE(state, nullptr);
    EXPECT_GE(state->time(), 0.0f);
    EXPECT_LE(state->time(), 2.0f);
}

}  // namespace
