/*
 * Checks the animator by stepping frames of known length and reading back states, transitions,
 * animated values and log warnings. Most tests share a small curtain controller, registered as
 * JSON text and loaded through the resource system, which drives a root object with a Lid child
 * and a Knob below it. A probe component on the root receives clip events and curve values and
 * notes what later code in the same frame can see. Tests that need other timing build clips and
 * controllers in memory and swap them in.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace AnimTest {

// Receives clip events and exposes a float field for curves; records what the animator showed in
// LateUpdate, which runs after the frame's animation update.
class Probe : public Component {
    ENGINE_OBJECT(Probe, Component)
public:
    float occlusion = 0.0f;
    std::vector<float> booms;
    int pings = 0;
    // A test fills this in, and the next Update sends it once and clears it, so the trigger is set
    // from inside a frame, as game code would do it.
    std::string triggerInUpdate;
    // Latches: once a transition was seen it stays true, whatever later frames show.
    bool sawTransitionInLate = false;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        // The curve in the Close clip finds the float by this name, so the two must be changed
        // together.
        v("occlusion", occlusion);
    }
    void Boom(float strength) { booms.push_back(strength); }
    void Ping() { ++pings; }

protected:
    void Update() override {
        if (triggerInUpdate.empty()) return;
        GetComponent<Animator>()->SetTrigger(triggerInUpdate);
        triggerInUpdate.clear();
    }
    void LateUpdate() override {
        // The null check is needed because the probe is added to the object before the animator
        // is.
        if (auto* a = GetComponent<Animator>())
            sawTransitionInLate = sawTransitionInLate || a->IsInTransition(0);
    }
};

// Clip events call by name, so these strings must equal the "function" entries in the clips. An
// event whose name finds no method ends in a warning instead of a call.
ENGINE_REGISTER(Probe) {
    type.Method("Boom", &Probe::Boom);
    type.Method("Ping", &Probe::Ping);
}

}  // namespace AnimTest

using AnimTest::Probe;

namespace {

// Idle (0.5 s) --In, 0.25 s--> Close (2 s) --exit time 1--> Idle; any state --Reset--> Idle.
void RegisterCurtainAssets() {
    // Idle has no curves at all, which lets a test see what happens to values that Close leaves
    // behind.
    Resources::RegisterText("anims/test/Idle", R"({ "type": "AnimationClip", "length": 0.5, "loop": true })");
    // The numbers are chosen for easy sums: the lid's y equals the clip time in seconds, occlusion
    // is half of it, and the knob goes off at 1 s. At 0.5 s that gives y = 0.5 and occlusion =
    // 0.25. Ping sits at time 0 and Boom at 0.5 s.
    Resources::RegisterText("anims/test/Close", R"({ "type": "AnimationClip", "length": 2.0,
        "curves": [ { "path": "Lid", "type": "Transform", "property": "localPosition",
                      "curves": [ [[0,0,0,0],[2,0,0,0]], [[0,0,1,1],[2,2,1,1]], [[0,0],[2,0]] ] },
                    { "path": "", "type": "Probe", "property": "occlusion", "curves": [ [[0,0,0.5,0.5],[2,1,0.5,0.5]] ] },
                    { "path": "Lid/Knob", "type": "GameObject", "property": "active",
                      "curves": [ [[0,1],[0.999,1],[1,0]] ] } ],
        "events": [ { "time": 0.5, "function": "Boom", "float": 1.5 }, { "time": 0, "function": "Ping" } ] })");
    // Parameter types may be given by name or by number: "Reset" uses 9, which a test below
    // expects to read back as Trigger. Fast plays the clip of Close at speed 2, so its 2 s pass in
    // 1 s. The transitions to Fast and on Reset state no duration and are finished within one
    // frame.
    Resources::RegisterText("anims/test/Curtain", R"({ "type": "AnimatorController",
        "parameters": [ { "name": "In", "type": "Trigger" }, { "name": "Reset", "type": 9 },
                        { "name": "Speed", "type": "Float", "float": 1 }, { "name": "Open", "type": "Bool" } ],
        "layers": [ { "name": "Base Layer", "defaultState": "Idle",
          "states": [ { "name": "Idle", "clip": "@anims/test/Idle" },
                      { "name": "Close", "clip": "@anims/test/Close" },
                      { "name": "Fast", "clip": "@anims/test/Close", "speed": 2 } ],
          "transitions": [ { "from": "Idle", "to": "Close", "duration": 0.25,
                             "conditions": [ { "parameter": "In", "mode": "If" } ] },
                           { "from": "Close", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
                           { "from": "Idle", "to": "Fast", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 5 } ] } ],
          "anyStateTransitions": [ { "to": "Idle", "conditions": [ { "parameter": "Reset", "mode": "If" } ] } ] } ] })");
}

}  // namespace

// Builds the object tree that the curtain clips expect, with the probe and the animator on the
// root. Tests may replace the controller afterwards.
class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The texts must be registered before LoadAsset below asks for the controller, which in
        // turn refers to the clips.
        RegisterCurtainAssets();
        root = GameObject::Create("Curtain");
        // The names are part of the setup: curve paths such as "Lid/Knob" are resolved from the
        // animator's object downwards.
        lid = GameObject::Create("Lid");
        lid->transform()->SetParent(root->transform());
        knob = GameObject::Create("Knob");
        knob->transform()->SetParent(lid->transform());
        probe = root->AddComponent<Probe>();
        animator = root->AddComponent<Animator>();
        animator->controller = dynamic_cast<AnimatorController*>(
            Resources::LoadAsset("anims/test/Curtain", &AnimatorController::StaticType()));
        ASSERT_TRUE(animator->controller);
    }
    GameObject *root = nullptr, *lid = nullptr, *knob = nullptr;
    Probe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StringToHashIsCrc32AndStable) {
    // This sentence is the customary check input for CRC-32. The hash is compared as unsigned to
    // match the literal.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("The quick brown fox jumps over the lazy dog")),
              0x414FA339u);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Close"));
}

TEST_F(AnimatorTest, TriggerSetInUpdateStartsTransitionInTheSameFrameAndIsConsumed) {
    // One frame lets the animator enter its default state before anything is read.
    Frame();
    AnimatorStateInfo idle = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_FLOAT_EQ(idle.length, 0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));

    probe->triggerInUpdate = "In";
    Frame(0.1f);
    // LateUpdate of this very frame must already see the transition, so the order is Update,
    // animation, LateUpdate.
    EXPECT_TRUE(probe->sawTransitionInLate) << "the animation update of the same frame took the trigger";
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.25f);
    AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
    EXPECT_EQ(next.shortNameHash, Animator::StringToHash("Close"));
    EXPECT_FLOAT_EQ(next.length, 2.0f);
    // Until the transition ends, the state being left stays the current one and the target is only
    // reported as the next.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, idle.shortNameHash)
        << "source is current";

    Frames(3, 0.1f);  // 0.3 s > 0.25 s
    EXPECT_FALSE(animator->IsInTransition(0));
    AnimatorStateInfo close = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(close.IsName("Close"));
    EXPECT_TRUE(close.IsName("Base Layer.Close"));
    EXPECT_FLOAT_EQ(close.length, 2.0f);
    // Only the three frames after the start count: 0.3 s of 2 s is 0.15. The 0.1 s of the frame
    // that took the trigger is not added to Close.
    EXPECT_NEAR(close.normalizedTime, 0.3f / 2.0f, 1e-4f);

    // Exit time 1 takes it back to Idle; the consumed trigger does not send it to Close again.
    Frames(20, 0.1f);
    // Close stood at 0.3 s, so 2 s more carry it past its end and the exit transition has fired.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A trigger still pending would start Close again within this half second.
    Frames(5, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, PlaySetsStateAndNormalizedTimeAtOnce) {
    Frame();
    animator->Play("Close", 0, 0.5f);
    // Read without a frame in between, because Play has to take effect at once.
    AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(s.IsName("Close"));
    EXPECT_FLOAT_EQ(s.normalizedTime, 0.5f);

    animator->Play(Animator::StringToHash("Fast"), 0, 0.25f);
    s = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(s.IsName("Fast"));
    EXPECT_FLOAT_EQ(s.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(s.length, 1.0f) << "2 s clip at speed 2";
    Frame(0.1f);
    // 0.1 s at speed 2 moves the 2 s clip by 0.2 s, which is 0.1 of its length, so 0.25 becomes
    // 0.35.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 0.2f / 2.0f, 1e-4f);

    // Default time keeps the running state's time; -1 layer finds the state.
    animator->Play("Fast");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);

    log.Clear();
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
    // An unknown state name leaves the running state alone and only warns.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fast"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsAndChangesNothing) {
    // One call that must be refused, with the part of the warning that shows why.
    struct Case {
        std::function<void()> call;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {[&] { animator->SetFloat("Missing", 9.0f); }, "'Missing' does not exist"},
        {[&] { animator->SetTrigger("Nope"); }, "'Nope' does not exist"},
        {[&] { animator->SetBool("In", true); }, "'In' of Curtain has another type"},
        {[&] { animator->SetInteger("Speed", 10); }, "'Speed' of Curtain has another type"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that one cannot pass on the warning of another.
        log.Clear();
        c.call();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.fragment)) << c.fragment;
    }
    // Had the integer 10 got through to Speed, it would exceed the threshold of 5 and the next
    // frame would go to Fast. In the same way an accepted SetBool on In would start Close.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->HasParameter("Open"));
    EXPECT_FALSE(animator->HasParameter("open"));
    ASSERT_EQ(animator->parameters().size(), 4u);
    // Index 1 is "Reset", whose type is written as a number in the JSON.
    EXPECT_EQ(animator->parameters()[1].type, AnimatorControllerParameterType::Trigger);

    // A float condition.
    animator->SetFloat("Speed", 6.0f);
    Frame();
    // 6 is above the threshold of 5, and with no duration one frame is enough to arrive.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fast"));
}

TEST_F(AnimatorTest, ClipMovesChildTransformsFlagsAndComponentFloats) {
    animator->Play("Close", 0, 0.0f);
    // Steps of 0.25 s are exact in binary, so the clip time is exactly 0.5 s here and key times
    // are met without drift.
    Frames(2, 0.25f);
    EXPECT_NEAR(lid->transform()->localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(probe->occlusion, 0.25f, 1e-4f);
    EXPECT_TRUE(knob->activeSelf());
    Frames(3, 0.25f);  // 1.25 s: past the key that turns the knob off
    EXPECT_NEAR(lid->transform()->localPosition().y, 1.25f, 1e-4f);
    EXPECT_FALSE(knob->activeSelf());
    Frames(3, 0.25f);  // 2 s: the last frame, then exit time goes back to Idle, which has no curves
    EXPECT_NEAR(lid->transform()->localPosition().y, 2.0f, 1e-3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Frame();
    // The lid stays at 2 because Idle animates nothing; leaving a state does not put the old
    // position back.
    EXPECT_NEAR(lid->transform()->localPosition().y, 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, TransitionBlendsValuesByProgress) {
    // Makes a clip that holds the lid at one height. The empty first curve stands for x, so that
    // the second one drives y.
    auto constantY = [](float y) {
        auto* clip = Resources::CreateInMemory<AnimationClip>();
        clip->SetLength(1.0f);
        clip->curves.push_back({"Lid", "Transform", "localPosition", {{}, AnimationCurve{{0.0f, y}}}});
        return clip;
    };
    auto* ctrl = Resources::CreateInMemory<AnimatorController>();
    ctrl->parameters.push_back({"Go", AnimatorControllerParameterType::Trigger});
    ctrl->layers.resize(1);
    ctrl->layers[0].states.push_back({"Low", constantY(0.0f), 1.0f, true});
    ctrl->layers[0].states.push_back({"High", constantY(10.0f), 1.0f, true});
    AnimatorStateTransition t;
    t.from = "Low";
    t.to = "High";
    // With a duration of 1 s and heights of 0 and 10, progress can be read straight from the
    // height.
    t.duration = 1.0f;
    t.conditions.push_back({"Go", AnimatorConditionMode::If, 0.0f});
    ctrl->layers[0].transitions.push_back(t);
    animator->controller = ctrl;
    Frame();
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().y, 0.0f);
    animator->SetTrigger("Go");
    // This frame only takes the trigger and starts the transition; progress is counted from the
    // next one.
    Frame();
    Frame(0.25f);
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.25f, 1e-4f);
    // A quarter of the way from 0 to 10 is 2.5.
    EXPECT_NEAR(lid->transform()->localPosition().y, 2.5f, 1e-3f);
    // Brings the total to 1.25 s, past the 1 s duration, so only High is left to set the height.
    Frames(4, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().y, 10.0f);
}

TEST_F(AnimatorTest, EventsFireOnceWhenCrossedAndAtStateEntry) {
    animator->Play("Close", 0, 0.0f);
    Frame(0.25f);
    EXPECT_EQ(probe->pings, 1) << "time-0 event on entering the state";
    EXPECT_TRUE(probe->booms.empty());
    Frame(0.25f);
    ASSERT_EQ(probe->booms.size(), 1u) << "an event exactly at the frame's time fires";
    EXPECT_FLOAT_EQ(probe->booms[0], 1.5f);
    // Clip time is now 1 s, and the events already passed must not fire a second time.
    Frames(2, 0.25f);
    EXPECT_EQ(probe->booms.size(), 1u);
    EXPECT_EQ(probe->pings, 1);

    log.Clear();
    AnimationEvent orphan;
    orphan.functionName = "NoSuchMethod";
    // Invoked directly on the object, so the warning is tested without any playback.
    AnimationClip::InvokeEvent(*root, orphan);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NoSuchMethod\" has no receiver on Curtain"));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryCycleAndWarnsOnceOfOneWithoutReceiver) {
    auto* clip = Resources::CreateInMemory<AnimationClip>();
    clip->SetLength(1.0f);
    clip->loop = true;
    clip->events.push_back({});
    clip->events.back().time = 0.5f;
    clip->events.back().functionName = "Boom";
    clip->events.back().floatParameter = 2.0f;
    clip->events.push_back({});
    clip->events.back().time = 0.25f;
    // Crossed at 0.25, 1.25 and 2.25 s, three times in all, yet the log may hold a single warning.
    clip->events.back().functionName = "NoSuchMethod";
    auto* ctrl = Resources::CreateInMemory<AnimatorController>();
    ctrl->layers.resize(1);
    ctrl->layers[0].states.push_back({"Spin", clip, 1.0f, false});
    animator->controller = ctrl;
    log.Clear();
    Frames(26, 0.1f);  // 2.6 s: crossings at 0.5, 1.5, 2.5
    EXPECT_EQ(probe->booms.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an event nothing receives is told once, not every cycle";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NoSuchMethod\" has no receiver on Curtain"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
    // For a looping clip the value goes on counting: 2.6 means two full cycles and 0.6 of the
    // third, not a wrapped 0.6.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.6f, 1e-3f);
}

TEST_F(AnimatorTest, DisabledAnimatorOrInactiveObjectDoesNotAdvance) {
    animator->Play("Close", 0, 0.0f);
    animator->SetEnabled(false);
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Set while the animator is off, the trigger is neither acted on nor lost; it waits through
    // the inactive frames as well.
    animator->SetTrigger("Reset");
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Close"));
    animator->SetEnabled(true);
    root->SetActive(false);
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    root->SetActive(true);
    // The first frame in which both the component and the object are active takes it, and Reset
    // leads from any state to Idle.
    Frame(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the pending trigger is taken";
}

TEST_F(AnimatorTest, NoControllerOrBadLayerIsHarmless) {
    // Has an animator but no controller, so there are no layers, states or parameters to ask
    // about.
    GameObject* bare = GameObject::Create("Bare");
    auto* a = bare->AddComponent<Animator>();
    Frame();
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_FALSE(a->IsInTransition(0));
    // A bad layer index gives an info with hash 0 and a warning, so callers need not check
    // layerCount() first.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "invalid layer index 0"));
    log.Clear();
    a->SetTrigger("In");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'In' does not exist on Bare"));
}
