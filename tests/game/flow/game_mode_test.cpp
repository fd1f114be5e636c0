/*
 * Checks the game mode, which keeps a list of participants for each state and tells them when the
 * state changes. Registering calls a participant at once with the current state; a change then
 * disables the old state's list, passing the next state, and enables the new one's, passing the
 * previous state. The probes write these calls into one shared log, so the tests can compare the
 * exact order across participants. The later tests replace the probes with engine components, or
 * let the scene curtain assign the state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_state.h"
#include "game/flow/i_game_state.h"
#include "game/shared_copy/transition/curtain_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using S = GameMode::States;

namespace {

// Shared by all the probes so that their calls land in one order; the fixtures clear it before
// each test.
std::vector<std::string> g_calls;

// A participant that is not an engine object; it records its calls and can fail.
class Probe : public IGameState {
public:
    // The mask packs a set of states into one value, so it isn't to be compared with a single
    // state.
    Probe(std::string label, std::vector<S> states)
        : label_(std::move(label)), mask_(GameState::AddStates({}, states)) {}
    S States() const override { return mask_; }
    void OnStateEnable(S previous) override { Call("enable", previous); }
    void OnStateDisable(S next) override { Call("disable", next); }

    bool fails = false;
    std::function<void()> during;  // run inside each call

private:
    // The call is recorded first, then the hook runs, and the exception comes last. A failing
    // probe therefore still shows up in the log, as in "bad.enable(0)", and its hook has already
    // done its work.
    void Call(const char* what, S argument) {
        g_calls.push_back(label_ + "." + what + "(" + std::to_string(static_cast<int>(argument)) + ")");
        if (during) during();
        if (fails) throw std::runtime_error(label_ + " failed");
    }
    std::string label_;
    S mask_;
};

class GameModeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        mode = GameMode::Instance();
    }
    std::shared_ptr<GameMode> mode;
};

TEST_F(GameModeTest, StartsInMainMenuAndRegisteringRefreshesAtOnce) {
    EXPECT_EQ(mode->currentState(), S::MainMenu);
    Probe menu("menu", {S::MainMenu}), paint("paint", {S::Paint});
    mode->Register(&menu);
    mode->Register(&paint);
    // The number is the current state, MainMenu = 0, for both calls: the one inside its states is
    // enabled and the other disabled.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu.enable(0)", "paint.disable(0)"}));
    EXPECT_EQ(mode->linkObjects(S::Paint), std::vector<IGameState*>{&paint});
    mode->Register(&paint);  // again: refreshed, not listed twice
    EXPECT_EQ(mode->linkObjects(S::Paint).size(), 1u);
}

// A participant listed under both states isn't skipped: it is disabled with the old list and
// enabled again with the new one. In the logged numbers 2 is Camera, 3 is Paint and 4 is End.
TEST_F(GameModeTest, ChangeDisablesTheOldListThenEnablesTheNewOne) {
    Probe camera("camera", {S::Camera}), both("both", {S::Camera, S::Paint}), paint("paint", {S::Paint});
    mode->ChangeState(S::Camera);
    mode->Register(&camera);
    mode->Register(&both);
    mode->Register(&paint);
    g_calls.clear();

    mode->ChangeState(S::Camera);
    EXPECT_TRUE(g_calls.empty()) << "a change to the current state calls nobody";

    mode->ChangeState(S::Paint);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"camera.disable(3)", "both.disable(3)", "both.enable(2)",
                                                 "paint.enable(2)"}));
    EXPECT_EQ(mode->currentState(), S::Paint);

    g_calls.clear();
    mode->Unregister(&both);
    mode->ChangeState(S::End);
    // The unregistered probe hears nothing, and no one is listed under End to be enabled.
    EXPECT_EQ(g_calls, std::vector<std::string>{"paint.disable(4)"});
}

TEST_F(GameModeTest, AFailingParticipantIsDroppedWithoutSkippingTheNext) {
    Probe a("a", {S::Camera}), bad("bad", {S::Camera}), c("c", {S::Camera}), late("late", {S::Camera});
    for (Probe* p : {&a, &bad, &c}) mode->Register(p);
    bad.fails = true;
    // A callback may register someone: the walk sees the longer list.
    bool once = true;
    a.during = [this, &late, &once] {
        if (once) mode->Register(&late);
        once = false;
    };
    g_calls.clear();
    mode->ChangeState(S::Camera);
    // The new state is in force before the callbacks run, so registering inside one enables "late"
    // at once with the current state, 2. The walk then reaches it at the end of the longer list
    // and enables it again with the previous state, 0.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.enable(0)", "late.enable(2)", "bad.enable(0)",
                                                 "c.enable(0)", "late.enable(0)"}));
    EXPECT_EQ(mode->linkObjects(S::Camera), (std::vector<IGameState*>{&a, &c, &late}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad failed"));
}

// Removing "a" while "b" is being called moves "c" from index 2 to index 1, so a walk that simply
// went on to index 2 would miss it. When "b" fails as well, it is removed too and the list shifts
// twice.
TEST_F(GameModeTest, ACallbackThatUnregistersAnEarlierParticipantSkipsNobody) {
    for (bool alsoFails : {false, true}) {
        SCOPED_TRACE(alsoFails ? "and fails" : "and returns");
        Probe a("a", {S::Paint}), b("b", {S::Paint}), c("c", {S::Paint}), d("d", {S::Paint});
        for (Probe* p : {&a, &b, &c, &d}) mode->Register(p);
        b.during = [this, &a] { mode->Unregister(&a); };
        b.fails = alsoFails;
        g_calls.clear();
        mode->ChangeState(S::Paint);
        EXPECT_EQ(g_calls,
                  (std::vector<std::string>{"a.enable(0)", "b.enable(0)", "c.enable(0)", "d.enable(0)"}));
        // Leaves Paint so that the next round really enters it; a change to the current state
        // would call nobody.
        mode->ChangeState(S::MainMenu);
        // The probes end with this round, so they are taken off the lists first, including those
        // already removed during the walk.
        for (Probe* p : {&a, &b, &c, &d}) mode->Unregister(p);
    }
}

TEST_F(GameModeTest, GameStateComponentsFollowTheirStatesAndDestroyedOnesDropOut) {
    auto* cinematic = GameObject::Create("Cinematic")->AddComponent<GameState>();
    cinematic->SetStates({S::Camera, S::End});
    auto* plain = GameObject::Create("Plain")->AddComponent<GameState>();  // default {Transition, Camera}
    EXPECT_EQ(plain->States(), GameState::AddStates({}, {S::Transition, S::Camera}));
    // The components register during this frame, so their sets had to be in place before it.
    Frame();
    EXPECT_FALSE(cinematic->enabled()) << "registered outside its states: disabled at once";
    EXPECT_FALSE(plain->enabled());

    mode->ChangeState(S::Camera);
    EXPECT_TRUE(cinematic->enabled());
    EXPECT_TRUE(plain->enabled());
    mode->ChangeState(S::Paint);
    EXPECT_FALSE(cinematic->enabled());

    // Its set changes after registration, so destruction unregisters it from End only.
    cinematic->SetStates({S::End});
    // Destruction takes effect during the next frame, so the pointer mustn't be used after that.
    Object::Destroy(cinematic->gameObject());
    Frame();
    // The mode is in Paint, so nothing has walked the Camera list and the dead entry is still
    // counted beside the live one.
    ASSERT_EQ(mode->linkObjects(S::Camera).size(), 2u);
    EXPECT_EQ(mode->linkObjects(S::Camera)[0], nullptr) << "still listed under Camera, as a dead entry";
    EXPECT_TRUE(mode->linkObjects(S::End).empty());

    mode->ChangeState(S::Camera);  // the walk reaches it and drops it
    EXPECT_EQ(mode->linkObjects(S::Camera), std::vector<IGameState*>{plain});
    EXPECT_TRUE(plain->enabled());
}

class GameModeCurtain : public CurtainTest::CurtainFixture {
protected:
    void SetUp() override {
        CurtainTest::CurtainFixture::SetUp();
        g_calls.clear();
        LoadBoot(0.0f);
        // Comes after LoadBoot, so that there is a curtain to subscribe to.
        mode = GameMode::Instance();  // subscribes to the registered curtain
    }
    // Sends a curtain step straight to its listeners, without playing the transition.
    void Raise(Transition::TransitionState s) { curtain->FireEvent(s); }
    std::shared_ptr<GameMode> mode;
};

// Closing puts the mode in Transition and Open moves it on to Camera, but only if it is still in
// Transition. Both assign the state directly, so even the probe listed under Transition isn't
// called.
TEST_F(GameModeCurtain, ClosingAndOpenAssignWithoutCallbacksAndOpenNeverSendsALevelBack) {
    Probe camera("camera", {S::Camera}), transition("transition", {S::Transition});
    mode->Register(&camera);
    mode->Register(&transition);
    g_calls.clear();

    using T = Transition::TransitionState;
    Raise(T::Closing);
    EXPECT_EQ(mode->currentState(), S::Transition);
    for (T ignored : {T::Closed, T::Loaded, T::Opening}) Raise(ignored);
    EXPECT_EQ(mode->currentState(), S::Transition);
    Raise(T::Open);
    EXPECT_EQ(mode->currentState(), S::Camera);
    EXPECT_TRUE(g_calls.empty()) << "the curtain's assignments tell nobody";

    // A first flight that reaches its stop before the curtain opens.
    Raise(T::Closing);
    mode->ChangeState(S::Camera);
    mode->ChangeState(S::Paint);
    // The mode has already reached Paint by itself, so Open must leave it there.
    Raise(T::Open);
    EXPECT_EQ(mode->currentState(), S::Paint);
    g_calls.clear();
    // Had Open set the mode back to Camera, this would be a change to the current state and the
    // camera would not be told. The 3 is Paint, the state being left.
    mode->ChangeState(S::Camera);  // the next object: not a no-op
    EXPECT_EQ(g_calls, std::vector<std::string>{"camera.enable(3)"});
}

// Runs a real scene change instead of raised events. The loop stops at the first recorded step,
// Closing, to check the state there; RunChange then plays the rest, and Open leaves the mode in
// Camera.
TEST_F(GameModeCurtain, AFullSceneChangeLeavesTheModeInCamera) {
    curtain->LoadSceneByName_Transition("Forest");
    while (steps.empty()) Frame(CurtainTest::kDt);
    EXPECT_EQ(mode->currentState(), S::Transition) << "on Closing";
    RunChange();
    EXPECT_EQ(States(), CurtainTest::kFiveSteps);
    EXPECT_EQ(mode->currentState(), S::Camera);
}

}  // namespace
