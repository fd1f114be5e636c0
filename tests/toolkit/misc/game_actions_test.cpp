/*
 * Exercises the GameActions helpers: setting animator parameters directly or through records,
 * waits and timers run as tasks, hierarchy searches, list lookups and sound playback. The records
 * resolve their animator and parameter on the first Play and then go through the same rules as the
 * direct call. Animator results are read back from the parameters, or through Fired, which
 * advances the animator by itself; timers depend on the game time that Frame adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_fixture.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/game_actions.h"

using namespace Engine;
using namespace StudioWorbel::Tools;
using MiscTest::Fired;
using MiscTest::MakeAnimated;

namespace {

class ToolkitGameActions : public EngineTest {};

TEST_F(ToolkitGameActions, CoreOperationFollowsItsRules) {
    // One row of input and expected outcome. The type codes used are 1 for float, 3 for integer, 4
    // for bool and 9 for trigger; 7 is deliberately a code without a meaning. Speed, count and on
    // hold the expected parameters after the call, which stay at zero or false when nothing may be
    // set.
    struct Case {
        const char* what;
        std::string trigger;
        bool forceEnabled;
        bool startActive;
        int type;
        float value;
        bool active;  // object afterwards
        bool animatorEnabled;
        float speed;
        int count;
        bool on;
        bool fired;
    };
    const std::vector<Case> cases = {
        {"disable in any case leaves the animator alone", "DISABLE", true, true, 9, 0, false, false, 0, 0,
         false, false},
        {"enable in any case activates and enables", "Enable", false, false, 9, 0, true, true, 0, 0, false,
         false},
        {"not forced on an inactive object: nothing", "Speed", false, false, 1, 2, false, false, 0, 0, false,
         false},
        {"forced: activated, then set", "Speed", true, false, 1, 2, true, true, 2, 0, false, false},
        {"float", "Speed", true, true, 1, 0.75f, true, true, 0.75f, 0, false, false},
        {"integer half to even (down)", "Count", true, true, 3, 2.5f, true, true, 0, 2, false, false},
        {"integer half to even (up)", "Count", true, true, 3, 3.5f, true, true, 0, 4, false, false},
        {"bool from a non-zero value", "On", true, true, 4, 0.5f, true, true, 0, 0, true, false},
        {"trigger", "Go", true, true, 9, 0, true, true, 0, 0, false, true},
        {"unknown kind code sets nothing", "Speed", true, true, 7, 3, true, true, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator* animator = MakeAnimated();
        GameObject* go = animator->gameObject();
        // The animator starts disabled in each case, so an enabled one afterwards can only come
        // from PlayAnimations.
        animator->SetEnabled(false);
        go->SetActive(c.startActive);
        GameActions::PlayAnimations(go, animator, c.trigger, c.forceEnabled, c.type, c.value);
        EXPECT_EQ(go->activeSelf(), c.active);
        EXPECT_EQ(animator->enabled(), c.animatorEnabled);
        // Done after the activeSelf check because it overwrites that flag. From here the
        // parameters are read on an active object, also in the cases that left it inactive.
        go->SetActive(true);
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), c.speed);
        EXPECT_EQ(animator->GetInteger("Count"), c.count);
        EXPECT_EQ(animator->GetBool("On"), c.on);
        // Comes last among the checks, since Fired advances the animator and uses up a pending
        // trigger.
        EXPECT_EQ(Fired(animator), c.fired);
        Object::Destroy(go);
        Frame();
    }
}

TEST_F(ToolkitGameActions, MissingOrDestroyedObjectDoesNothing) {
    GameActions::PlayAnimations(static_cast<GameObject*>(nullptr), nullptr, "Go", true, 9, 0);
    Animator* animator = MakeAnimated();
    GameObject* go = animator->gameObject();
    go->SetActive(false);
    GameActions::PlayAnimations(go, nullptr, "Go", true, 9, 0);
    EXPECT_TRUE(go->activeSelf()) << "forced active even without an animator";
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    Frame();
    EXPECT_FALSE(ref);
}

// The record starts with the wrong case and the trigger code 9. Play finds the animator on the
// item, takes over the controller's spelling "Speed" and its float code 1, and then writes the
// record's value, still 0. No trigger may be set on the way.
TEST_F(ToolkitGameActions, RecordInitAdoptsTheParameterNameAndKindIgnoringCase) {
    Animator* animator = MakeAnimated();
    DataEnum_Animation record;
    record.item = animator->gameObject();
    record.trigger = "speed";
    record.type = 9;
    record.Play();
    EXPECT_EQ(record.animator.Get(), animator);
    EXPECT_EQ(record.trigger, "Speed");
    EXPECT_EQ(record.type, 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(Fired(animator));
}

TEST_F(ToolkitGameActions, AnimationTriggerPicksItsFormByClassCode) {
    // Delayed trigger: fires 0.5 s of game time after Play, not before.
    Animator* animator = MakeAnimated();
    AnimationTrigger delayed;
    delayed.item = animator->gameObject();
    delayed.trigger = "go";
    delayed.typeClass = TypeTrigger::Delayed;
    delayed.delay = 0.5f;
    delayed.Play();
    // Fired moves only the animator, not the game clock, so asking early does not bring the 0.5 s
    // delay closer; the two frames of 0.25 s do.
    EXPECT_FALSE(Fired(animator));
    Frame(0.25f);
    EXPECT_FALSE(Fired(animator));
    Frame(0.25f);
    EXPECT_TRUE(Fired(animator));

    // Delayed float: set at once to the delay.
    AnimationTrigger number = delayed;
    // The copy comes from a record that has already played and resolved "go" as a trigger.
    // Clearing init makes the next Play look up the new name and its kind; the copies made later
    // keep the name and need no such reset.
    number.init = false;
    number.trigger = "Speed";
    number.delay = 1.5f;
    number.Play();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);

    // Random-delayed float: a value between delay and maxDelay; plain form: the value 0.
    AnimationTrigger ranged = number;
    ranged.typeClass = TypeTrigger::MinMax;
    ranged.delay = 2.0f;
    ranged.maxDelay = 3.0f;
    ranged.Play();
    EXPECT_GE(animator->GetFloat("Speed"), 2.0f);
    EXPECT_LE(animator->GetFloat("Speed"), 3.0f);
    // The delays of 2 and 3 are copied along but the plain form ignores them, so Speed falls back
    // to 0.
    AnimationTrigger plain = ranged;
    plain.typeClass = TypeTrigger::Trigger;
    plain.Play();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

TEST_F(ToolkitGameActions, WaitsAndTimersCallBackAtTheirMoment) {
    auto* host = GameObject::Create("Host")->AddComponent<Animator>();
    std::vector<std::string> calls;
    host->StartTask(GameActions::Timer(0.0f, [&] { calls.push_back("timer0"); }));
    // No frame has passed yet: StartTask runs a task up to its first wait, and a zero timer has
    // nothing to wait for.
    EXPECT_EQ(calls, std::vector<std::string>{"timer0"}) << "a zero timer calls back in its first step";
    host->StartTask(GameActions::WaitNull([&] { calls.push_back("null"); }));
    // The stored value has to be a std::string, because any_cast accepts only the exact type and
    // would throw for a string literal.
    host->StartTask(GameActions::Timer(
        0.5f, [&](const GameActions::Datas& d) { calls.push_back(std::any_cast<std::string>(d.at(0))); },
        GameActions::Datas{std::string("timer")}));
    bool open = false;
    host->StartTask(GameActions::WaitUntil([&] { return open; }, [&] { calls.push_back("until"); }));
    host->StartTask(GameActions::WaitNull(nullptr));  // a missing callback is skipped
    // At 0.25 s only the one-frame wait is over; the timer needs 0.5 s and the condition is still
    // false.
    Frame(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"timer0", "null"}));
    open = true;
    // The timer and the condition come due in the same frame and call back in the order in which
    // they were started.
    Frame(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"timer0", "null", "timer", "until"}));
}

// Steps of 1/30 and 1/60 s have no exact float value, so their sum may land slightly beside 1,
// while 1/32 adds up exactly. The timer must fire on frame 30, 60 and 32 all the same, not one
// frame late. The limit of 100 frames keeps a timer that never fires from hanging the test.
TEST_F(ToolkitGameActions, ATimerFiresOnTheFrameItsTimeHasPassed) {
    auto* host = GameObject::Create("Host")->AddComponent<Animator>();
    for (float fps : {30.0f, 60.0f, 32.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        int frames = 0;
        bool fired = false;
        host->StartTask(GameActions::Timer(1.0f, [&] { fired = true; }));
        while (!fired && frames < 100) {
            Frame(1.0f / fps);
            ++frames;
        }
        EXPECT_EQ(frames, static_cast<int>(fps));
    }
}

TEST_F(ToolkitGameActions, HierarchySearchesArePreOrder) {
    // A { B { D }, C }: pre-order A, B, D, C.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("Cat");
    GameObject* d = GameObject::Create("Dog");
    b->transform()->SetParent(a->transform());
    d->transform()->SetParent(b->transform());
    c->transform()->SetParent(a->transform());
    auto* onC = c->AddComponent<AudioSource>();
    auto* onD = d->AddComponent<AudioSource>();
    d->SetActive(false);

    // Dog lies deeper than Cat but is reached first, because the search finishes the branch under
    // B before it goes on to the next child.
    EXPECT_EQ(GameActions::GetComponentHierarchy<AudioSource>(a), onD) << "inactive objects are searched";
    EXPECT_EQ(GameActions::GetComponentsHierarchy<AudioSource>(a), (std::vector<AudioSource*>{onD, onC}));
    // The last argument makes the name match case-sensitive: "CAT" finds "Cat" only when it is
    // false. A part of the name is enough, as the search for "o" further down finds "Dog".
    EXPECT_EQ(GameActions::GetComponentHierarchy<AudioSource>(a, "CAT", false), onC);
    EXPECT_EQ(GameActions::GetComponentHierarchy<AudioSource>(a, "CAT", true), nullptr);
    EXPECT_EQ(GameActions::GetComponentHierarchy<AudioSource>(
                  a, std::function<bool(AudioSource*)>([&](AudioSource* s) { return s != onD; })),
              onC);
    EXPECT_EQ(GameActions::GetComponentsHierarchy<AudioSource>(a, "o", true),
              (std::vector<AudioSource*>{onD}));
    EXPECT_EQ(GameActions::GetComponentHierarchy<AudioSource>(nullptr), nullptr);

    const std::vector<int> numbers{4, 7, 9};
    EXPECT_EQ(GameActions::IndexOf(numbers, 7), 1);
    EXPECT_EQ(GameActions::IndexOf(numbers, 5), -1);
    EXPECT_EQ(GameActions::FindIndex(numbers, [](int n) { return n > 5; }), 1);
    // Find returns a default value when nothing matches, here 0, which cannot be told apart from a
    // real 0 in the list; FindIndex gives the clear answer.
    EXPECT_EQ(GameActions::Find(numbers, [](int n) { return n > 10; }), 0);
}

TEST_F(ToolkitGameActions, PlaySoundAssignsAndStartsTheClip) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    std::vector<Ref<AudioClip>> clips{AudioClip::Create("a", std::vector<float>(4410, 0.0f), 1, 44100),
                                      AudioClip::Create("b", std::vector<float>(4410, 0.0f), 1, 44100)};
    GameActions::PlaySound(source, clips);
    EXPECT_EQ(source->clip.Get(), clips[1].Get()) << "played in order; the last one is what plays";
    EXPECT_TRUE(source->isPlaying());
    // Stopped first, so that a source left playing by the earlier call cannot hide what the empty
    // pick does.
    source->Stop();
    GameActions::PlaySound(source, {}, true);
    EXPECT_FALSE(source->isPlaying()) << "an empty random pick plays nothing";
    // The pick is random, so only the playing state is checked and not which clip was chosen.
    GameActions::PlaySound(source, clips, true);
    EXPECT_TRUE(source->isPlaying());
    GameActions::PlaySound(nullptr, clips[0].Get());  // no source: nothing
    // A difference equal to the tolerance still counts as close; 0.2 against 0.1 does not.
    EXPECT_TRUE(GameActions::ApproximateV3(Vec3(0, 0, 0), Vec3(0, 0.1f, 0), 0.1f));
    EXPECT_FALSE(GameActions::ApproximateV2(Vec2(0, 0), Vec2(0.2f, 0), 0.1f));
}

}  // namespace
