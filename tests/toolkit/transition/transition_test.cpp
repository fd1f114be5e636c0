// The toolkit curtain: the nine states in order with their waits, multi-scene loads with PreLoading, a
// refused request, AbortAll then a new load, InOutTransition, bounded animation waits, the environment
// switch, the scene loader component and Fade.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/misc/singleton.h"
#include "toolkit/players/player_fixture.h"
#include "toolkit/transition/cinematic_event.h"
#include "toolkit/transition/fade.h"
#include "toolkit/transition/load_scene.h"
#include "toolkit/transition/on_transition.h"
#include "toolkit/transition/transition.h"

using namespace Engine;
using StudioWorbel::Tools::Fade;
using StudioWorbel::Tools::LoadScene;
using StudioWorbel::Tools::ManagedEnvironment;
using StudioWorbel::Tools::Transition;
using StudioWorbel::Tools::TransitionEvent;
using State = StudioWorbel::Tools::TransitionState;

namespace {

using Names = std::vector<std::string>;
constexpr float kDt = 0.125f;  // exact in binary: the clock stays exact

// Closing and opening are on two objects with controllers of their own: Idle -> Play (clip `length`) on
// the trigger "Go", back to Idle when it has played.
void RegisterPanel(const std::string& name, float length) {
    // The clip is registered under the panel's name plus "Clip", and the controller below builds
    // the same name for its "Play" state; the two must stay in step.
    Resources::RegisterText("anims/" + name + "Clip",
                            R"({ "type": "AnimationClip", "length": )" + std::to_string(length) + " }");
    // The way back to "Idle" at exit time 1 lets the same panel be triggered again by a later
    // transition. Both controllers declare "Style", though the scene only aims its selection at
    // the closing one.
    Resources::RegisterText("anims/" + name, R"({ "type": "AnimatorController",
        "parameters": [ { "name": "Go", "type": "Trigger" }, { "name": "Style", "type": "Int" } ],
        "layers": [ { "name": "Base Layer", "defaultState": "Idle",
          "states": [ { "name": "Idle" }, { "name": "Play", "clip": "@anims/)" +
                                                 name + R"(Clip" } ],
          "transitions": [
            { "from": "Idle", "to": "Play", "conditions": [ { "parameter": "Go", "mode": "If" } ] },
            { "from": "Play", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })");
}

// The closing trigger can be given a name that the controller lacks, which makes a closing
// animation that never starts. The ids "#close" and "#open" refer to the two child panels.
std::string CurtainScene(const std::string& closeTrigger = "Go") {
    return R"({ "objects": [ { "name": "Curtain", "components": [ { "type": "Tools.Transition", "delay": 1.5,
        "animationTimeout": 1,
        "inTrigger": { "item": "#close", "trigger": ")" +
           closeTrigger + R"(", "type": 9 },
        "outTrigger": { "item": "#open", "trigger": "Go", "type": 9 },
        "transitionSelect": { "item": "#close", "trigger": "Style", "type": 3, "typeClass": 1 } } ],
      "children": [
        { "name": "ClosePanel", "id": "close", "components": [ { "type": "Animator", "controller": "@anims/Close" } ] },
        { "name": "OpenPanel", "id": "open", "components": [ { "type": "Animator", "controller": "@anims/Open" } ] }
      ] } ] })";
}

class ToolsCurtain : public EngineTest {
protected:
    // Leaves two scenes loaded, "Boot" with the curtain and "Old" beside it, so a later load has
    // something to replace. The panels are registered before the scene that refers to them.
    void Boot(const std::string& closeTrigger = "Go") {
        RegisterPanel("Close", 0.5f);
        RegisterPanel("Open", 0.25f);
        SceneManager::RegisterSceneText("Boot", CurtainScene(closeTrigger));
        for (const char* name : {"Old", "A", "B", "C"})
            SceneManager::RegisterSceneText(
                name, std::string(R"({ "objects": [ { "name": ")") + name + R"(Root" } ] })");
        SceneManager::LoadScene("Boot");
        // A frame follows each load so that the scene is in place before the next step; the
        // curtain is looked up only after that.
        Frame(kDt);
        SceneManager::LoadScene("Old", LoadSceneMode::Additive);
        Frame(kDt);
        curtain = Transition::Instance();
        ASSERT_NE(curtain, nullptr);
        Listen(curtain);
    }
    void Listen(Transition* t) {
        // Each state is stored with the clock at the moment it is announced, which lets the tests
        // measure the waits between states.
        t->transitionEvent.Add(
            &steps, [this](Object*, const TransitionEvent& e) { steps.emplace_back(e.state, Time::time()); });
    }
    // Stops as soon as the curtain is idle. The limit of 200 frames, or 25 s of game time, keeps a
    // stuck curtain from hanging the test; the checks after it then fail.
    void Run(int limit = 200) {
        for (int i = 0; i < limit && curtain->loading(); ++i) Frame(kDt);
    }
    std::vector<State> States() const {
        std::vector<State> out;
        for (const auto& s : steps) out.push_back(s.first);
        return out;
    }
    // Gives the time of the first occurrence, so steps must be cleared before a second run is
    // measured.
    float TimeOf(State state) const {
        for (const auto& s : steps)
            if (s.first == state) return s.second;
        return -1.0f;
    }
    // Relies on -1 standing for "not seen", which works because recorded times are not negative.
    bool Has(State state) const { return TimeOf(state) >= 0.0f; }

    Transition* curtain = nullptr;
    std::vector<std::pair<State, float>> steps;
};

// The full order of a scene load. InOutTransition goes through a shorter list, without PreLoading
// and Loading.
const std::vector<State> kLoadOrder = {State::PreClosing, State::Closing, State::Closed,
                                       State::PreLoading, State::Loading, State::Loaded,
                                       State::PreOpening, State::Opening, State::Open};

TEST_F(ToolsCurtain, LoadsTwoScenesThroughTheNineStatesWithTheirWaits) {
    Boot();
    bool ready = false;
    const float start = Time::time();
    // The condition reads ready by reference, so the test can open the curtain later by setting
    // the variable. The last argument asks for the curtain to be hidden at the end.
    ASSERT_TRUE(curtain->LoadSceneByName_Transition(
        Names{"A", "B"}, [&] { return ready; }, 0.5f, false));
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
    // Loaded is due after 0.5 + 0.125 + 0.5 + 1.5 = 2.625 s, plus at most two frames, which fits
    // well within the 5 s allowed here.
    for (int i = 0; i < 40 && !Has(State::Loaded); ++i) Frame(kDt);
    for (int i = 0; i < 4; ++i) Frame(kDt);  // the caller's condition holds the curtain closed
    EXPECT_FALSE(Has(State::PreOpening));
    ready = true;
    Run();

    EXPECT_EQ(States(), kLoadOrder);
    EXPECT_FLOAT_EQ(TimeOf(State::PreClosing), start);
    // Pre-delay 0.5 s, the trigger seen one frame later, then the 0.5 s closing clip.
    EXPECT_FLOAT_EQ(TimeOf(State::Closing), start + 0.5f + kDt);
    EXPECT_FLOAT_EQ(TimeOf(State::Closed), TimeOf(State::Closing) + 0.5f);
    // The 1.5 s is the scene's "delay" value, counted from Closed. Up to two frames more are
    // accepted, so the latest time is 1.75 s after Closed.
    EXPECT_GE(TimeOf(State::Loaded), TimeOf(State::Closed) + 1.5f);
    EXPECT_LE(TimeOf(State::Loaded), TimeOf(State::Closed) + 1.5f + 2 * kDt);
    // The opening is watched on its own animator: it starts one frame after PreOpening.
    EXPECT_FLOAT_EQ(TimeOf(State::Opening), TimeOf(State::PreOpening) + kDt);
    // The opening clip lasts 0.25 s, two frames, unlike the closing clip's 0.5 s; a mix-up of the
    // two animators would show here.
    EXPECT_FLOAT_EQ(TimeOf(State::Open), TimeOf(State::Opening) + 0.25f);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Transition"));

    // A replaced Old (and the boot scene); B was added beside A.
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Old"));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("A"));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("B"));
    // Only the two requested scenes count, and the curtain itself has outlived the "Boot" scene it
    // came from.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_FALSE(curtain->loading());
    // The selection number went to the curtain's controller.
    EXPECT_EQ(curtain->transitionSelect.animator->GetInteger("Style"), 0);
}

TEST_F(ToolsCurtain, ARefusedRequestChangesNothingOfTheRunningOne) {
    Boot();
    ASSERT_TRUE(curtain->LoadSceneByName_Transition("A", {}, 0.0f, false));
    // Three frames are 0.375 s, less than the closing clip, so the first request is still closing
    // the curtain.
    Frames(3, kDt);
    // Asks for a 5 s pre-delay and for staying visible, values that differ from the running
    // request's, so either one leaking in would show in the getters below.
    EXPECT_FALSE(curtain->LoadSceneByName_Transition("C", {}, 5.0f, true));
    EXPECT_FALSE(curtain->InOutTransition({}, 1.0f, {}));
    EXPECT_FLOAT_EQ(curtain->preDelay(), 0.0f);
    EXPECT_FALSE(curtain->shouldStayEnabled());
    Run();
    EXPECT_EQ(States(), kLoadOrder);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("A"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("C"));
    EXPECT_FALSE(curtain->gameObject()->activeSelf());  // the refused "stay visible" did not stick
}

TEST_F(ToolsCurtain, StaysVisibleWhenTheRequestAsksForIt) {
    Boot();
    // Set before the request; the number reaches the closing controller's "Style" parameter when
    // the transition runs.
    curtain->SetTransition(2);
    ASSERT_TRUE(curtain->LoadSceneByName_Transition("A", {}, 0.0f, true));
    Run();
    EXPECT_EQ(States().back(), State::Open);
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
    EXPECT_EQ(curtain->transitionSelect.animator->GetInteger("Style"), 2);
}

TEST_F(ToolsCurtain, AbortAllForgetsTheInterruptedLoadAndANewLoadRunsClean) {
    Boot();
    ASSERT_TRUE(curtain->LoadSceneByName_Transition("A"));
    for (int i = 0; i < 40 && !Has(State::Closed); ++i) Frame(kDt);
    ASSERT_TRUE(Has(State::Closed));
    ASSERT_FALSE(curtain->scenesToUnload().empty());  // the load is waiting for the old scenes to go
    // Takes effect at once: without a frame in between, the curtain is idle and hidden and its
    // list of scenes to unload is empty.
    curtain->AbortAll();
    EXPECT_FALSE(curtain->loading());
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_TRUE(curtain->scenesToUnload().empty());
    // Twenty frames are 2.5 s, longer than the 1.5 s delay, so a sequence that was still alive
    // would have announced further states by now.
    Frames(20, kDt);  // the load already asked for still happens; the aborted sequence says nothing more
    EXPECT_EQ(States(), (std::vector<State>{State::PreClosing, State::Closing, State::Closed}));

    // Forgets the three states of the aborted run, so the next comparison covers the new load
    // alone.
    steps.clear();
    ASSERT_TRUE(curtain->LoadSceneByName_Transition(Names{"B", "C"}));
    Run();
    EXPECT_EQ(States(), kLoadOrder);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("B"));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("C"));
    // Scene "A" came from the interrupted request; the new load replaces it like any other old
    // scene.
    EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
}

TEST_F(ToolsCurtain, InOutTransitionClosesActsAndOpens) {
    Boot();
    int half = 0, over = 0;
    float halfAt = -1.0f;
    const float start = Time::time();
    // The first callback counts and notes the time, so the checks can tell both that it ran once
    // and when it ran.
    ASSERT_TRUE(curtain->InOutTransition([&] { ++half, halfAt = Time::time(); }, 2.0f, [&] { ++over; }));
    Run();
    EXPECT_EQ(States(), (std::vector<State>{State::PreClosing, State::Closing, State::Closed, State::Loaded,
                                            State::PreOpening, State::Opening, State::Open}));
    EXPECT_EQ(half, 1);
    EXPECT_EQ(over, 1);
    // The middle action runs in the very frame that announces Closed, while the curtain hides the
    // screen.
    EXPECT_FLOAT_EQ(halfAt, TimeOf(State::Closed));
    // A lower bound counted from the request, not from the moment the curtain has closed.
    EXPECT_GE(TimeOf(State::PreOpening), start + 2.0f);
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Old"));  // no scene was touched
}

TEST_F(ToolsCurtain, AnAnimationThatNeverStartsIsWaitedForABoundedTimeAndNamed) {
    Boot("Missing");  // the closing trigger is not a parameter of its controller
    ASSERT_TRUE(curtain->LoadSceneByName_Transition("A"));
    Run();
    // Giving up on the animation skips no state: the load passes through all nine in the usual
    // order.
    EXPECT_EQ(States(), kLoadOrder);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "the closing animation (object \"ClosePanel\", parameter "
                             "\"Missing\") did not start within"));
    // The scene sets animationTimeout to 1 s, and three frames of slack make the limit 1.375 s.
    EXPECT_LE(TimeOf(State::Closing) - TimeOf(State::PreClosing), 1.0f + 3 * kDt);
}

TEST_F(ToolsCurtain, AnUnknownSceneIsLoggedAndTheCurtainStillOpens) {
    Boot();
    // A valid scene comes first, so the failure of the second one happens in the middle of a load.
    ASSERT_TRUE(curtain->LoadSceneByName_Transition(Names{"A", "Nowhere"}));
    Run();
    // A failed scene must not leave the screen covered.
    EXPECT_EQ(States().back(), State::Open);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Transition: scene \"Nowhere\" could not be loaded"));
    EXPECT_TRUE(curtain->LoadSceneByName_Transition("B"));  // free for the next request
}

TEST_F(ToolsCurtain, SelectorsFireAtTheirCurtainStates) {
    Boot();
    auto* sounds = GameObject::Create("Sounds")->AddComponent<PlayerTesting::TestController>();
    for (const char* id : {"close", "load", "open", "cinematic"}) sounds->Add(id, 0.1f);
    // Builds a selector list that plays one id on the shared controller, so the order of played
    // ids tells which curtain state fired which list.
    auto aimed = [sounds](const char* id) {
        StudioWorbel::Tools::Selector s;
        s.controller = sounds;
        s.selectedValues = {{id, StudioWorbel::Tools::PlayType::Play}};
        return std::vector<StudioWorbel::Tools::Selector>{s};
    };
    GameObject* go = GameObject::Create("Effects");
    // Inactive while the lists and the launch type are filled in, since the components must not
    // act on half-set fields when they wake.
    go->SetActive(false);
    auto* effects = go->AddComponent<StudioWorbel::Tools::OnTransition>();
    effects->onClosing = aimed("close");
    effects->onLoading = aimed("load");
    effects->onOpening = aimed("open");
    auto* cinematic = go->AddComponent<StudioWorbel::Tools::CinematicEvent>();
    cinematic->typeLaunch = StudioWorbel::Tools::CinematicEvent::LaunchType::Transition;
    // The cinematic's onAwake list is tied to this curtain state by the launch type above.
    cinematic->stateTransition = State::Loaded;
    cinematic->onAwake = aimed("cinematic");
    go->SetActive(true);
    Frame(kDt);
    // Drops whatever was played during set-up, so that only the curtain's own effects are
    // compared.
    PlayerTesting::Played().clear();
    ASSERT_TRUE(curtain->InOutTransition({}, 0.0f, {}));
    Run();
    // This kind of transition never announces Loading, yet the onLoading list has to play, after
    // the closing one and before the cinematic's at Loaded.
    EXPECT_EQ(PlayerTesting::Played(), (std::vector<std::string>{"close", "load", "cinematic", "open"}));
    Object::Destroy(go);
    Frame(kDt);
    PlayerTesting::Played().clear();
    ASSERT_TRUE(curtain->InOutTransition({}, 0.0f, {}));
    Run();
    EXPECT_TRUE(PlayerTesting::Played().empty());  // unsubscribed when destroyed
}

class ClosedProbe : public StudioWorbel::Tools::Singleton<ClosedProbe> {
public:
    // Static, so the count can still be read after the instance has gone; the test sets it to zero
    // before it starts.
    static inline int closed = 0;
    void Deinit() override { ++closed; }
};

TEST_F(ToolsCurtain, TheLoaderMovesToItsEnvironmentWhenTheOldScenesAreGone) {
    auto& registry = ManagedEnvironment::Instance();
    // The environment has to be current before Boot, because the curtain registers in whichever
    // one is current when it wakes.
    registry.SwitchEnvironment(registry.CreateNewEnvironment("Menu"));
    Boot();  // the curtain registers in "Menu"
    ClosedProbe::closed = 0;
    // Creates the probe in "Menu", so that closing this environment has a singleton to shut down.
    ClosedProbe::Instance();
    std::string envAtLoading;
    curtain->transitionEvent.Add(&envAtLoading, [&](Object*, const TransitionEvent& e) {
        // Samples the environment at the moment Loading is announced, which shows that the switch
        // comes before the new scenes and not at the end.
        if (e.state == State::Loading) envAtLoading = ManagedEnvironment::CurrentEnvironment();
    });

    auto* loader = GameObject::Create("Loader")->AddComponent<LoadScene>();
    loader->sceneToLoad = "A";
    loader->secondaryToLoad = {"", "B"};
    loader->switchEnvironment = true;
    loader->environmentName = "Level";
    loader->transitionSelect = 1;
    loader->Load();
    auto* late = GameObject::Create("LateLoader")->AddComponent<LoadScene>();
    late->sceneToLoad = "C";
    late->switchEnvironment = true;
    late->environmentName = "Elsewhere";
    Frame(kDt);
    // The curtain is one frame into the first request. A refusal must also stop this loader's own
    // environment switch, hence the checks for "Elsewhere" and scene "C".
    late->Load();  // refused while the curtain is busy: no second move
    Run();

    EXPECT_EQ(States(), kLoadOrder);  // the curtain went on to the end in the new environment
    EXPECT_EQ(envAtLoading, "Level");
    EXPECT_EQ(ManagedEnvironment::CurrentEnvironment(), "Level");
    EXPECT_FALSE(registry.HasEnvironment("Menu"));
    EXPECT_FALSE(registry.HasEnvironment("Elsewhere"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("C"));
    // The probe was left behind in "Menu" and shut down exactly once when that environment was
    // removed.
    EXPECT_EQ(ClosedProbe::closed, 1);
    // The curtain is carried over to the new environment; a fresh instance would not have kept the
    // listeners recording the states.
    EXPECT_EQ(Transition::Instance(), curtain);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("B"));
}

TEST_F(ToolsCurtain, TheLoaderWithoutCurtainWaitsItsDelayAndIsCancelledByItsDestruction) {
    // Boot is not called in this test, so no curtain exists and the loader must work by itself.
    SceneManager::RegisterSceneText("A", R"({ "objects": [ { "name": "ARoot" } ] })");
    SceneManager::RegisterSceneText("Start", R"({ "objects": [ { "name": "Loader", "components": [
        { "type": "Tools.LoadScene", "sceneToLoad": "A", "loadOnAwake": true, "useTransition": false,
          "delay": 2 } ] } ] })");
    SceneManager::LoadScene("Start");
    Frame(kDt);
    // Taken one frame after the load was asked for, so the moment the delay began is known only to
    // within a frame; the check below allows two, 0.25 s.
    const float created = Time::time();
    for (int i = 0; i < 40 && !SceneManager::IsSceneLoaded("A"); ++i) Frame(kDt);
    ASSERT_TRUE(SceneManager::IsSceneLoaded("A"));
    EXPECT_NEAR(Time::time() - created, 2.0f, 2 * kDt);

    SceneManager::LoadScene("Start");
    Frame(kDt);
    // Loading "Start" again has replaced "A", which makes a later appearance of "A" proof that the
    // delayed load still ran.
    ASSERT_FALSE(SceneManager::IsSceneLoaded("A"));
    Object::Destroy(GameObject::Find("Loader"));
    // Thirty frames are 3.75 s, well past the 2 s delay that the destroyed loader was waiting for.
    Frames(30, kDt);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Start"));
}

TEST_F(ToolsCurtain, AFadeRisesToOneEndsOnceAndCanRunAgain) {
    Fade fade;
    // The same Fade object is used twice, so state left over from the first run would spoil the
    // second.
    for (int run = 0; run < 2; ++run) {
        std::vector<float> values;
        int ends = 0;
        fade.Start(
            1.0f, [&](float t) { values.push_back(t); }, [&] { ++ends; });
        // Twenty frames are 2.5 s for a fade of 1 s; the surplus would reveal steps or end calls
        // made after the fade is over.
        Frames(20, kDt);
        ASSERT_FALSE(values.empty()) << "run " << run;
        // Strictly greater, so a value delivered twice fails as well as one that falls back.
        for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
        EXPECT_FLOAT_EQ(values.back(), 1.0f);
        EXPECT_EQ(values.size(), 8u);  // one second of 0.125 s frames
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(fade.started());
    }
}

}  // namespace
