/*
 * Follows whole scene changes behind the curtain, each one running Closing, Closed, Loaded,
 * Opening, Open. The fixture records every step with its time; the tests start a change, run
 * frames until loading turns false, then compare the order and the gaps between steps. Normal
 * timing comes first, then failures: missing scenes, animations that can't play, throwing
 * subscribers. The common rule is that a change, once started, runs to Open and clears loading,
 * because requests made while loading is set are ignored. Tests that make two changes clear the
 * steps in between.
 */
#include <gtest/gtest.h>

#include "curtain_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/flow/game_mode.h"
#include "game/menu/button_home.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace CurtainTest;

namespace {

// Adds nothing to the fixture; it gives these tests their suite name.
class Curtain : public CurtainFixture {};

// The clip lengths and the delay are multiples of the 0.125 s frame: closing takes 4 frames, the
// delay 12 and opening 2. That is why the gaps can be checked to 1e-4 s.
TEST_F(Curtain, OneChangeRaisesFiveStepsWithTheAnimationAndMinimumWaits) {
    LoadBoot(1.5f);
    EXPECT_FALSE(curtain->gameObject()->activeSelf()) << "hidden between changes";

    curtain->LoadSceneByName_Transition("Forest");
    EXPECT_TRUE(curtain->loading);
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
    // Both requests for "Farm" are dropped rather than queued. Otherwise "Farm" would be loaded
    // after "Forest", and the checks below would fail.
    curtain->LoadSceneByName_Transition("Farm");  // same frame: ignored
    Frame(kDt);
    curtain->LoadSceneByName_Transition("Farm");  // during the change: ignored
    RunChange();

    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_NEAR(TimeOf(State::Closed) - TimeOf(State::Closing), 0.5f, 1e-4f) << "the closing clip's length";
    EXPECT_NEAR(TimeOf(State::Loaded) - TimeOf(State::Closed), 1.5f, 1e-4f)
        << "a one-frame load still waits for the minimum delay";
    EXPECT_NEAR(TimeOf(State::Opening) - TimeOf(State::Loaded), kDt, 1e-4f);
    EXPECT_NEAR(TimeOf(State::Open) - TimeOf(State::Opening), 0.25f, 1e-4f) << "the opening clip's length";

    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Farm"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Boot"));
    // The scene that brought the curtain has been unloaded, so the curtain must not go down with
    // it.
    ASSERT_FALSE(curtain->IsDestroyed()) << "the curtain survives the load";
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_FALSE(curtain->loading);

    // The next change works the same way.
    steps.clear();
    curtain->LoadSceneByName_Transition("Farm");
    RunChange();
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Farm"));
}

// Inputs first, then the gaps in seconds expected from them.
struct DurationCase {
    float delay, closeBlend;
    float closing;  // Closing -> Closed
    float loading;  // Closed -> Loaded
};

class CurtainDurations : public CurtainFixture, public testing::WithParamInterface<DurationCase> {};

TEST_P(CurtainDurations, WaitsFollowTheControllerAndTheDelay) {
    const DurationCase c = GetParam();
    LoadBoot(c.delay, c.closeBlend);
    curtain->LoadSceneByName_Transition("Forest");
    RunChange();
    ASSERT_EQ(States(), kFiveSteps);
    EXPECT_NEAR(TimeOf(State::Closed) - TimeOf(State::Closing), c.closing, 1e-4f);
    EXPECT_NEAR(TimeOf(State::Loaded) - TimeOf(State::Closed), c.loading, 1e-4f);
}

// In the second row the closing gap is the 0.25 s blend plus the 0.5 s clip, 0.75 s in all, while
// the wait for the scene stays at the 1.5 s delay.
INSTANTIATE_TEST_SUITE_P(Cases, CurtainDurations,
                         testing::Values(
                             // no minimum: Loaded as soon as the scene reports itself loaded (next frame)
                             DurationCase{0.0f, 0.0f, 0.5f, kDt},
                             // a blend into the closing state: its duration plus the state's length
                             DurationCase{1.5f, 0.25f, 0.75f, 1.5f}));

TEST_F(Curtain, WaitsForTheCallersConditionAfterLoaded) {
    LoadBoot(0.0f);
    bool ready = false;
    // The lambda holds a reference to the local flag, so changing the flag later releases the
    // curtain without another call.
    curtain->LoadSceneByName_Transition("Forest", [&ready] { return ready; });
    // 30 frames are 3.75 s, far longer than closing and loading need with no delay, so stopping at
    // Loaded is due to the condition alone.
    Frames(30, kDt);
    EXPECT_EQ(States(), (std::vector<State>{State::Closing, State::Closed, State::Loaded}));
    EXPECT_TRUE(curtain->loading);
    ready = true;
    RunChange();
    EXPECT_EQ(States(), kFiveSteps);
}

class CurtainLoadFailure : public CurtainFixture, public testing::WithParamInterface<const char*> {};

TEST_P(CurtainLoadFailure, EndsTheChangeAndStaysOnTheCurrentScene) {
    LoadBoot(1.5f);
    // Registered under a valid name but with an unknown component type, so the failure comes while
    // the scene is being built. "Nowhere" fails earlier, as no such scene is registered.
    SceneManager::RegisterSceneText(
        "Broken", R"({ "objects": [ { "name": "X", "components": [ { "type": "NoSuchType" } ] } ] })");
    // The condition can never hold. If it were waited for after a failed load, RunChange would use
    // up its 200 frames with loading still true.
    curtain->LoadSceneByName_Transition(GetParam(), [] { return false; });
    RunChange();
    EXPECT_FALSE(curtain->loading) << "a later change must still be possible";
    EXPECT_EQ(States(), kFiveSteps) << "listeners are not left half-way, and the condition is not waited for";
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Transition: scene \"") + GetParam()));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Boot"));
    EXPECT_FALSE(curtain->gameObject()->activeSelf());

    // The second half shows that a failed change leaves nothing behind that would block a good
    // one.
    steps.clear();
    curtain->LoadSceneByName_Transition("Forest");
    RunChange();
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, CurtainLoadFailure, testing::Values("Nowhere", "Broken"));

TEST_F(Curtain, AnimationWithoutControllerIsLoggedAndLastsNoTime) {
    LoadBoot(0.0f);
    GameObject* bare = GameObject::Create("Bare");
    // Both the item and the animator reference are replaced, so neither record leads to the
    // panel's controller any more.
    for (DataEnum_Animation* record : {&curtain->inTrigger, &curtain->outTrigger}) {
        record->item = bare;
        record->animator.Reset();
    }
    curtain->LoadSceneByName_Transition("Forest");
    RunChange(50);
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "closing animation has no animation controller"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "opening animation has no animation controller"));
    // Even a wait of no length ends on the next frame, so the two steps are 0.125 s apart and
    // never share a time.
    EXPECT_NEAR(TimeOf(State::Closed) - TimeOf(State::Closing), kDt, 1e-4f) << "a 0 s wait takes one frame";
    EXPECT_NEAR(TimeOf(State::Open) - TimeOf(State::Opening), kDt, 1e-4f);
    EXPECT_FALSE(curtain->loading);
}

TEST_F(Curtain, ACurtainBroughtByALaterSceneRemovesItselfBeforeItsFirstFrame) {
    LoadBoot(1.5f);
    // This scene holds a full curtain of its own, so loading it puts a second Transition beside
    // the one that is running the change.
    SceneManager::RegisterSceneText("Menu", R"({ "objects": [ )" + CurtainObject(1.5f) + " ] }");
    curtain->LoadSceneByName_Transition("Menu");
    RunChange();
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_EQ(Transition::Instance(), curtain);

    int curtains = 0;
    // Counts the components in the whole runtime, because Instance() would give the same pointer
    // even with a duplicate still alive.
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->GetComponent<Transition>()) ++curtains;
    EXPECT_EQ(curtains, 1) << "the duplicate destroyed its own object";
}

TEST_F(Curtain, FailingSubscriberIsDroppedAndTheChangeGoesOn) {
    LoadBoot(0.0f);
    int key = 0;
    // The fixture's recorder is already subscribed under another key. It must go on getting steps
    // after this one throws, and it is the one subscriber counted at the end.
    curtain->transitionEvent.Add(&key,
                                 [](Object*, const TransitionEvent&) { throw std::runtime_error("boom"); });
    curtain->LoadSceneByName_Transition("Forest");
    RunChange(50);
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_EQ(curtain->transitionEvent.Count(), 1u);
    EXPECT_FALSE(curtain->loading);
}

// A trigger that never moves the controller (a wrong name, an inactive object) costs the curtain its time
// limit, is logged with what it waited for, and the change ends as usual: later changes still happen.
struct StuckAnimation {
    // The name is printed if the check fails, breakIt damages a curtain that is already loaded,
    // and logged is a part of the expected error text.
    const char* name;
    void (*breakIt)(Transition&);
    const char* logged;
};

class CurtainStuckAnimation : public CurtainFixture, public testing::WithParamInterface<StuckAnimation> {};

TEST_P(CurtainStuckAnimation, EndsTheChangeAfterTheTimeLimitAndNamesTheWait) {
    LoadBoot(0.0f);
    // The limit is lowered to 1 s, or 8 frames, so that even two waits running out fit easily into
    // the 100 frames given to RunChange. It also has to match the "1.0 s" in the expected
    // messages.
    curtain->animationTimeLimit = 1.0f;
    GetParam().breakIt(*curtain);
    curtain->LoadSceneByName_Transition("Forest");
    RunChange(100);
    EXPECT_FALSE(curtain->loading);
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged)) << GetParam().name;

    steps.clear();
    // The curtain is not repaired before this change, so it has to get through with the same
    // broken setting.
    curtain->LoadSceneByName_Transition("Farm");
    RunChange(100);
    EXPECT_EQ(States(), kFiveSteps) << "the next change is not ignored";
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Farm"));
}

// In the first case the controller stays in Idle, which has no transition on "Open", so the
// opening can't start either. The tests are named by index because the readable names contain
// spaces, which GoogleTest doesn't accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Curtain, CurtainStuckAnimation,
    testing::Values(
        StuckAnimation{"wrong closing trigger", [](Transition& t) { t.inTrigger.trigger = "Shut"; },
                       "the closing animation (trigger \"Shut\" on \"Panel\") did not start within 1.0 s"},
        StuckAnimation{"wrong opening trigger", [](Transition& t) { t.outTrigger.trigger = "Opn"; },
                       "the opening animation (trigger \"Opn\" on \"Panel\") did not start within 1.0 s"},
        StuckAnimation{"inactive panel",
                       [](Transition& t) {
                           // Switched off along with the panel, so that the closing trigger meets
                           // a panel that is still inactive.
                           t.inTrigger.forceEnabled = false;
                           t.inTrigger.item->SetActive(false);
                       },
                       "the closing animation (trigger \"Close\" on \"Panel\") did not start"}),
    [](const testing::TestParamInfo<StuckAnimation>& info) { return std::to_string(info.index); });

TEST_F(Curtain, AFailedChangeFromALevelGivesBackItsStateAndHome) {
    LoadBoot(0.0f);
    std::shared_ptr<GameMode> mode = GameMode::Instance();
    // Paint differs from the Camera state of a successful change, so the checks can tell a
    // restored state from a newly set one.
    mode->ChangeState(GameMode::States::Paint);
    auto* home = GameObject::Create("Home")->AddComponent<ButtonHome>();
    home->scene = "Nowhere";
    Frame(kDt);

    home->LaunchScene();
    EXPECT_TRUE(home->isLock);
    RunChange();
    // One more frame after the change has ended, before the state and the lock are checked.
    Frame(kDt);
    EXPECT_EQ(mode->currentState(), GameMode::States::Paint) << "the state before Closing";
    EXPECT_FALSE(home->isLock) << "the level stays, so home must work again";

    home->scene = "Forest";
    // Uses the same button again: loading can become true only if the lock was really released and
    // the failed change is over.
    home->LaunchScene();
    EXPECT_TRUE(curtain->loading);
    RunChange();
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
    EXPECT_EQ(mode->currentState(), GameMode::States::Camera) << "a change that worked opens on Camera";
}

}  // namespace
