/*
 * Fires selectors at controllers and checks, frame by frame, which ids were played, paused or
 * aborted. A selector sends each of its entries to its controller, either at once, by chance or
 * after a delay held as a timer, and the fixture's Played() list records the plays that result.
 * The middle tests put selectors inside interactions, so one play can start others, loop, or
 * outlive its controller. Later ones reach all copies of a template through a registry and fire
 * selectors from an animation event. Most tests run in steps of 0.125 or 0.25 s, which floats hold
 * exactly, so a timer's due frame is not blurred by rounding.
 */
#include "toolkit/players/selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "player_fixture.h"
#include "support/isolated_assets.h"
#include "toolkit/players/animation_event.h"
#include "toolkit/players/interactable_template.h"
#include "toolkit/players/interaction.h"

using namespace Engine;
using namespace StudioWorbel::Tools;
using namespace PlayerTesting;

namespace {

class SelectorTest : public PlayerTest {
protected:
    // Builds a selector in one expression. What min means depends on the condition: the chance
    // from 0 to 1 for Percentage, the delay in seconds for Timed, and the lower bound for
    // RangeTimed, the one condition here that is also given max.
    Selector Aimed(TestController* ctl, std::vector<SelectionPlayType> entries,
                   Conditions condition = Conditions::Default, float min = 0.0f, float max = 0.0f) {
        Selector s;
        s.controller = ctl;
        s.selectedValues = std::move(entries);
        s.typeCondition = condition;
        s.min = min;
        s.max = max;
        return s;
    }
};

// No frame runs in this test, so the players started by the first Fire() are still alive when the
// later selectors pause, resume and abort them.
TEST_F(SelectorTest, DefaultFiresEachEntryAtOnceWithItsAction) {
    TestController* ctl = MakeController();
    ctl->Add("a", 5.0f);
    ctl->Add("b", 5.0f);
    Selector play = Aimed(ctl, {{"a", PlayType::Play}, {"", PlayType::Play}, {"b", PlayType::Play}});
    play.Fire();
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "b"})) << "empty ids are skipped";
    Selector pause = Aimed(ctl, {{"a", PlayType::Pause}});
    pause.Fire();
    EXPECT_TRUE(ctl->GetPlayers("a").front()->IsPaused());
    EXPECT_FALSE(ctl->GetPlayers("b").front()->IsPaused());
    Selector resume = Aimed(ctl, {{"a", PlayType::Resume}});
    resume.Fire();
    EXPECT_FALSE(ctl->GetPlayers("a").front()->IsPaused());
    Selector abort = Aimed(ctl, {{"b", PlayType::Abort}});
    abort.Fire();
    EXPECT_TRUE(ctl->GetPlayers("b").front()->IsAborted());
    // Both entries last 5 s, so the selector reports 5 s as well.
    EXPECT_FLOAT_EQ(play.GetLifetime(), 5.0f);

    Selector unset;
    unset.selectedValues = {{"a", PlayType::Play}};
    unset.Fire();
    EXPECT_EQ(unset.GetLifetime(), 0.0f);
    // The count is still the 2 of the first Fire(): pausing, resuming and aborting add nothing to
    // Played().
    EXPECT_EQ(Played().size(), 2u) << "no controller, nothing";
}

TEST_F(SelectorTest, PercentageFiresWithItsProbability) {
    TestController* ctl = MakeController();
    ctl->Add("a", 0.0f);
    struct Case {
        float chance;
        int low, high;
    };
    // At 0.25 the expected count is 400 * 0.25 = 100 with a standard deviation of about 8.7, so 70
    // to 130 leaves some 3.5 deviations each way. Chances 1 and 0 allow no spread at all.
    for (const Case& c : {Case{0.25f, 70, 130}, Case{1.0f, 400, 400}, Case{0.0f, 0, 0}}) {
        Played().clear();
        Selector s = Aimed(ctl, {{"a", PlayType::Play}}, Conditions::Percentage, c.chance);
        for (int i = 0; i < 400; ++i) s.Fire();
        const int fired = static_cast<int>(Played().size());
        EXPECT_GE(fired, c.low) << c.chance;
        EXPECT_LE(fired, c.high) << c.chance;
    }
}

TEST_F(SelectorTest, TimedFiresWhenItsDelayHasPassedAndAbortCancels) {
    TestController* ctl = MakeController();
    ctl->Add("a", 5.0f);
    Selector s = Aimed(ctl, {{"a", PlayType::Play}}, Conditions::Timed, 0.5f);
    s.Fire();
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(s.running());
    EXPECT_FLOAT_EQ(s.GetDelay(), 0.5f);
    // Three frames make 0.375 s, still short of the 0.5 s delay; the next one reaches it exactly.
    Frames(3, 0.125f);
    EXPECT_TRUE(Played().empty());
    Frame(0.125f);
    EXPECT_EQ(Played().size(), 1u) << "fired on the frame at which 0.5 s have passed";
    Frame(0.125f);
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.GetDelay(), 0.0f);

    // The abort comes 0.25 s into the new 0.5 s delay. The 8 frames after it cover 1 s, well past
    // the moment the timer would have fired.
    s.Fire();
    Frames(2, 0.125f);
    s.Abort();
    EXPECT_TRUE(ctl->GetPlayers("a").front()->IsAborted()) << "Abort is sent to the same ids at once";
    Frames(8, 0.125f);
    EXPECT_EQ(Played().size(), 1u) << "the pending firing was cancelled";
}

TEST_F(SelectorTest, RangeTimedDrawsItsDelayBetweenMinAndMax) {
    TestController* ctl = MakeController();
    ctl->Add("a", 5.0f);
    Selector s = Aimed(ctl, {{"a", PlayType::Play}}, Conditions::RangeTimed, 0.25f, 0.75f);
    // No frame runs between the calls, so none of the timers can expire, and each Fire() must add
    // its own instead of restarting an earlier one.
    for (int i = 0; i < 20; ++i) s.Fire();
    ASSERT_EQ(s.delayed().size(), 20u);
    // Both start values lie outside the range 0.25 to 0.75 on the far side, so the first timer
    // replaces them.
    float lo = 1.0f, hi = 0.0f;
    for (const TimerObject& t : s.delayed()) {
        lo = std::min(lo, t.lifetime);
        hi = std::max(hi, t.lifetime);
    }
    EXPECT_GE(lo, 0.25f);
    EXPECT_LE(hi, 0.75f);
    // Fails if every draw gives the same delay, which the two bounds alone would let through.
    EXPECT_LT(lo, hi);
}

TEST_F(SelectorTest, PausedTimersWaitAndPauseIsSentAtOnce) {
    TestController* ctl = MakeController();
    ctl->Add("a", 10.0f);
    // Gives Pause() and Resume() a live player to reach. Its own play is then cleared from the
    // record, so later counts hold only what the timer fires.
    ctl->Play("a");
    Played().clear();
    Selector s = Aimed(ctl, {{"a", PlayType::Play}}, Conditions::Timed, 0.5f);
    s.Fire();
    Frame(0.25f);
    Selector copy = s;
    EXPECT_TRUE(copy.delayed().empty()) << "a copy has no timers of its own";
    s.Pause();
    EXPECT_TRUE(ctl->GetPlayers("a").front()->IsPaused()) << "Pause went to the same ids";
    // 2 s pass while paused, far more than the 0.25 s the timer has left.
    Frames(8, 0.25f);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(s.running()) << "while paused the timer stays";
    s.Resume();
    EXPECT_FALSE(ctl->GetPlayers("a").front()->IsPaused());
    Frame(0.125f);
    EXPECT_TRUE(Played().empty());
    Frame(0.125f);
    EXPECT_EQ(Played().size(), 1u) << "0.25 s after the resume";

    // A new Fire() lets a paused selector's timers go on as Resume() does.
    s.Fire();
    // The second timer has used 0.25 s of its 0.5 s when the pause comes. The next Fire() adds a
    // third with the full 0.5 s, so the two run out 0.25 s apart and the count goes from 2 to 3.
    Frame(0.25f);
    s.Pause();
    Frames(4, 0.25f);
    s.Fire();
    EXPECT_FALSE(s.paused());
    Frame(0.25f);
    EXPECT_EQ(Played().size(), 2u) << "the earlier timer ran out its last 0.25 s";
    Frame(0.25f);
    EXPECT_EQ(Played().size(), 3u);
}

TEST_F(SelectorTest, ATimerThatFiresItsOwnSelectorLosesNothing) {
    // An interaction whose selector plays the same interaction again after a delay: every round
    // adds one new timer while the walk is running.
    auto* go = GameObject::Create("echo");
    auto* echo = go->AddComponent<InteractionController>();
    InteractionContainer self;
    self.guid.value = "echo";
    Selector again;
    again.controller = echo;
    again.typeCondition = Conditions::Timed;
    // The delay equals the frame length used below, so exactly one timer runs out in each round.
    again.min = 0.25f;
    again.selectedValues = {{"echo", PlayType::Play}};
    self.selectors = {again};
    int plays = 0;
    self.events.AddListener([&] { ++plays; });
    // The controller keeps a copy of the interaction, so the running timers are found in
    // echo->resources and not in the local selector `again`.
    echo->resources.push_back(self);
    echo->Play("echo");
    for (int round = 1; round <= 4; ++round) {
        Frame(0.25f);
        // The direct Play() already counted once, so after round 1 the count is 2 and after round
        // 4 it is 5.
        EXPECT_EQ(plays, round + 1) << "one play per round, none lost, none doubled";
        EXPECT_EQ(echo->resources[0].selectors[0].delayed().size(), 1u) << "round " << round;
    }
    // Cancelling the one pending timer breaks the chain, since nothing else would start the next
    // round.
    echo->resources[0].selectors[0].Abort();
    Frames(3, 0.25f);
    EXPECT_TRUE(echo->resources[0].selectors[0].delayed().empty());
}

TEST_F(SelectorTest, InteractionLifetimeFollowsItsSelectorsAndLoopsUntilAborted) {
    TestController* sounds = MakeController("sounds");
    sounds->Add("short", 0.5f);
    sounds->Add("forever", 1.0f, true);
    auto* ctl = GameObject::Create("interaction")->AddComponent<InteractionController>();
    InteractionContainer timed;
    timed.guid.value = "timed";
    Selector now = Aimed(sounds, {{"short", PlayType::Play}});
    Selector later = Aimed(sounds, {{"short", PlayType::Play}}, Conditions::Timed, 1.0f);
    timed.selectors = {now, later};
    InteractionContainer looping;
    looping.guid.value = "looping";
    looping.selectors = {Aimed(sounds, {{"forever", PlayType::Play}})};
    ctl->resources = {timed, looping};

    ctl->Play("timed");
    EXPECT_FLOAT_EQ(ctl->GetLifetime("timed"), 1.0f) << "the longest of 0.5 s playing and 1 s pending";
    // 1.25 s go by, past the 1 s lifetime. The interaction is expected to be gone although the
    // sound begun by the delayed selector at 1 s would still have 0.25 s to run.
    Frames(5, 0.25f);
    EXPECT_TRUE(ctl->GetPlayers("timed").empty());

    ctl->Play("looping");
    // -1 stands for a lifetime without end, passed up from the looping sound to the interaction.
    EXPECT_EQ(ctl->GetLifetime("looping"), -1.0f);
    Frames(8, 0.25f);
    ASSERT_EQ(ctl->GetPlayers("looping").size(), 1u);
    ctl->Pause("looping");
    EXPECT_TRUE(sounds->GetPlayers("forever").front()->IsPaused()) << "pausing pauses the selectors";
    ctl->Abort("looping");
    Frames(2);
    EXPECT_TRUE(ctl->GetPlayers("looping").empty());
    EXPECT_TRUE(sounds->GetPlayers("forever").empty()) << "aborting aborts what the selectors play";
}

TEST_F(SelectorTest, InactiveReferenceBlocksAnEnabledInteractionAndDeadOwnersEndQuietly) {
    auto* ctl = GameObject::Create("interaction")->AddComponent<InteractionController>();
    auto* other = GameObject::Create("other")->AddComponent<InteractionController>();
    InteractionContainer c;
    c.guid.value = "c";
    c.reference = other;
    c.fireEnabled = true;
    // The stored copy still points at the same `other`, so switching that object off and on
    // decides whether Play() is let through.
    ctl->resources = {c};
    other->gameObject()->SetActive(false);
    ctl->Play("c");
    EXPECT_TRUE(ctl->GetPlayers("c").empty());
    other->gameObject()->SetActive(true);
    ctl->resources[0].selectors = {Selector()};
    ctl->resources[0].selectors[0].typeCondition = Conditions::Timed;  // no controller: plays nothing
    ctl->Play("c");
    ASSERT_EQ(ctl->GetPlayers("c").size(), 1u);
    // The shared pointer keeps the player itself alive after its controller is gone, so its state
    // can still be read.
    std::shared_ptr<InteractionPlayer> p = ctl->GetPlayers("c").front();
    Object::Destroy(ctl->gameObject());
    Frames(2);
    EXPECT_TRUE(p->IsReleased());
}

TEST_F(SelectorTest, AnInteractionThatPlaysItselfAtOnceIsRefusedAndNamed) {
    // Designers' loops with no delay in them: "echo" plays itself, "ping" and "pong" play each other.
    auto* ctl = GameObject::Create("looper")->AddComponent<InteractionController>();
    // Makes an interaction called `id` whose selector plays `target` on the same controller. With
    // id equal to target it calls itself; two of them naming each other form a ring.
    auto selfPlay = [&](const char* id, const char* target) {
        InteractionContainer c;
        c.guid.value = id;
        Selector s;
        s.controller = ctl;
        s.selectedValues = {{target, PlayType::Play}};
        c.selectors = {s};
        return c;
    };
    ctl->resources = {selfPlay("echo", "echo"), selfPlay("ping", "pong"), selfPlay("pong", "ping")};
    int echoes = 0;
    // Added to the stored interaction after the assignment, because that is the one the controller
    // plays.
    ctl->resources[0].events.AddListener([&] { ++echoes; });
    ctl->Play("echo");
    EXPECT_EQ(echoes, 1) << "the inner play is refused";
    EXPECT_EQ(ctl->GetPlayers("echo").size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"echo\"")) << "the log names the interaction";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"looper\""));
    ctl->Play("ping");
    EXPECT_EQ(ctl->GetPlayers("ping").size(), 1u);
    EXPECT_EQ(ctl->GetPlayers("pong").size(), 1u) << "ping played pong, whose ping was refused";
    // The first start is long finished here, so the refusal must cover only a play made from
    // inside the interaction's own start.
    Frames(2);
    ctl->Play("echo");
    EXPECT_EQ(echoes, 2) << "once its start is over the interaction plays again";
}

TEST_F(SelectorTest, AnInteractionEndsWhenItsControllerAloneIsRemoved) {
    TestController* sounds = MakeController("sounds");
    sounds->Add("forever", 1.0f, true);
    GameObject* go = GameObject::Create("interaction");
    auto* ctl = go->AddComponent<InteractionController>();
    InteractionContainer looping;
    looping.guid.value = "looping";
    looping.selectors = {Aimed(sounds, {{"forever", PlayType::Play}})};
    ctl->resources = {looping};
    ctl->Play("looping");
    std::shared_ptr<InteractionPlayer> p = ctl->GetPlayers("looping").front();
    // Removes the component within the call while its object stays active, so the player cannot
    // learn of the end from the object.
    Object::DestroyImmediate(ctl);
    ASSERT_TRUE(go->activeInHierarchy()) << "only the component went";
    // The player's selectors went with the component: these must not reach them.
    p->Pause();
    p->Resume();
    Frames(2);
    EXPECT_TRUE(p->IsReleased()) << "a looping interaction without its controller ends";
    p->Abort();
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SelectorTest, PendingTimersOfADestroyedHostOrControllerAreDroppedQuietly) {
    TestController* kept = MakeController("kept");
    kept->Add("a", 1.0f);
    auto* host = GameObject::Create("host")->AddComponent<StudioWorbel::Tools::AnimationEvent>();
    // This selector lives in the component, so its timer goes with the host. The orphan below is
    // the reverse: the test holds the selector and its controller dies.
    host->onAnimationEvent = {Aimed(kept, {{"a", PlayType::Play}}, Conditions::Timed, 0.25f)};
    host->FireAll();
    TestController* doomed = MakeController("doomed");
    doomed->Add("b", 1.0f);
    Selector orphan = Aimed(doomed, {{"b", PlayType::Play}}, Conditions::Timed, 0.25f);
    orphan.Fire();
    Object::Destroy(host->gameObject());
    Object::Destroy(doomed->gameObject());
    // 1 s is four times the delay, so both timers would have fired by now had nothing stopped
    // them.
    Frames(4, 0.25f);
    EXPECT_TRUE(Played().empty()) << "neither a dead host's timer nor a dead controller plays";
    EXPECT_FALSE(orphan.running()) << "the orphan's timer ran out and left the holder";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

class GlobalSelectors : public SelectorTest {
protected:
    IsolatedAssets isolated;
    // The Bell template names its controller and holds one interaction, "ring". The Drum gives
    // neither, so its controller's name has to come from the object.
    void SetUp() override {
        SelectorTest::SetUp();
        Resources::RegisterText("templates/Bell", R"({ "object": { "name": "Bell", "components": [
            { "type": "InteractionController", "_name": "Bell", "resources": [ { "guid": { "value": "ring" } } ] } ] } })");
        Resources::RegisterText("templates/Drum", R"({ "object": { "name": "Drum", "components": [
            { "type": "InteractionController" } ] } })");
    }
    // Takes the template list as JSON array text and pastes it into the registry asset. It has to
    // run before the registry is first asked for.
    void Registry(const std::string& templates) {
        Resources::RegisterText("resources/InteractableTemplate/Main",
                                R"({ "type": "InteractableTemplate", "templates": )" + templates + " }");
    }
    InteractionController* Copy(const std::string& tpl) {
        GameObject* go = GameObject::Instantiate(Resources::LoadTemplate("templates/" + tpl));
        return go->GetComponent<InteractionController>();
    }
};

TEST_F(GlobalSelectors, AGlobalSelectorReachesEveryLiveCopyOfTheTemplate) {
    Registry(R"(["@templates/Bell", "@templates/Drum"])");
    InteractionController* a = Copy("Bell");
    InteractionController* b = Copy("Bell");
    InteractionController* drum = Copy("Drum");
    InteractableTemplate* registry = InteractableTemplate::GetDefaultData();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetNames(), (std::vector<std::string>{"Bell", "Drum"}));
    EXPECT_EQ(registry->GetTriggerInteraction("Bell").size(), 2u);
    EXPECT_EQ(registry->GetTemplateInteraction("Drum")->name(), "Drum");

    Selector global;
    // The controller only tells which template is meant: with useGlobal set, copy b plays too,
    // while the drum, from another template, is left alone.
    global.controller = a;
    global.useGlobal = true;
    global.selectedValues = {{"ring", PlayType::Play}};
    global.Fire();
    EXPECT_EQ(a->GetPlayers("ring").size(), 1u);
    EXPECT_EQ(b->GetPlayers("ring").size(), 1u);
    EXPECT_TRUE(drum->GetPlayers("ring").empty());

    // The destruction is immediate, so the shorter list can be read without running a frame.
    Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(registry->GetTriggerInteraction("Bell").size(), 1u) << "destroyed copies unregister";
}

TEST_F(GlobalSelectors, DuplicateTemplateNamesMakeTheRegistryForget) {
    Registry(R"(["@templates/Bell", "@templates/Bell"])");
    Copy("Bell");
    InteractionController* last = Copy("Bell");
    InteractableTemplate* registry = InteractableTemplate::GetDefaultData();
    const auto& live = registry->GetTriggerInteraction("Bell");
    // Two copies are alive, yet the list may hold one at most. Both an empty list and one with
    // only the newest copy are accepted.
    EXPECT_TRUE(live.empty() || (live.size() == 1u && live.front().Get() == last))
        << "every call rebuilds the map: at most the last registration survives";
}

TEST_F(SelectorTest, AnimationEventFiresItsSelectorsClampingTheIndex) {
    TestController* ctl = MakeController();
    for (const char* id : {"a", "b", "c"}) ctl->Add(id);
    auto* events = GameObject::Create("animated")->AddComponent<StudioWorbel::Tools::AnimationEvent>();
    events->FireEvent(0);  // empty: nothing
    for (const char* id : {"a", "b", "c"})
        events->onAnimationEvent.push_back(Aimed(ctl, {{id, PlayType::Play}}));
    // Index 7 is clamped to the last selector, "c", and -2 to the first, "a". FireAll() then adds
    // a, b and c in order, which gives the five ids below.
    events->FireEvent(7);
    events->FireEvent(-2);
    events->FireAll();
    EXPECT_EQ(Played(), (std::vector<std::string>{"c", "a", "a", "b", "c"}));
}

}  // namespace
