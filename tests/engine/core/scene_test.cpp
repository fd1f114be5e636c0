/*
 * Drives scene loading with JSON texts registered in memory, steps the frames by hand, and judges
 * the result by looking up objects, by the log and by g_events, the shared list that Recorder
 * components append to. A load is only a request: its objects appear during a later Frame(), so
 * checks on them come after one. PreparedScenes extends Scenes with a template-based scene and a
 * zero time slice, which spreads an asynchronous load over countable frames. The event list and
 * the slice length outlive a single test, so the list is cleared before events are counted and the
 * slice is put back afterwards. The last tests cover cloning, designer event lists and field names
 * that clash with entry keys.
 */
#include <gmock/gmock.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_preparation.h"
#include "recorder.h"
#include "support/engine_fixture.h"

using namespace Engine;
using testing::ElementsAre;
using TestSupport::g_events;
using TestSupport::Recorder;

namespace {
// The two references cross: Root's recorder names "#kid", which is declared further down, and the
// kid's names "#root" above it. A loader that resolved references while reading would miss the
// first. One id belongs to a component and the other to an object, so both kinds are covered.
const char* kSceneA = R"({"objects": [
  {"name": "Root", "id": "root", "components": [{"type": "Recorder", "label": "a1", "value": 3, "peer": "#kid"}],
   "children": [{"name": "Kid", "position": [1, 2, 3],
                 "components": [{"type": "Recorder", "id": "kid", "label": "a2", "other": "#root"}]}]}
]})";
const char* kSceneB = R"({"objects": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})";
}  // namespace

class Scenes : public EngineTest {
protected:
    // The base set-up runs first. The event list is global and still holds what an earlier test
    // recorded, so it is emptied before any scene is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        SceneManager::RegisterSceneText("A", kSceneA);
        SceneManager::RegisterSceneText("B", kSceneB);
    }
};

// The expected events fix the order inside the activating frame: create and enable run together
// for one component before the next, parent before child, and then start, update and late update
// each pass over both recorders in turn.
TEST_F(Scenes, LoadReadsFieldsAndResolvesReferencesNextFrame) {
    SceneManager::LoadScene("A");
    EXPECT_EQ(GameObject::Find("Root"), nullptr) << "activation waits for the next frame";
    Frame();
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    auto* r1 = root->GetComponent<Recorder>();
    auto* r2 = root->transform()->GetChild(0)->GetComponent<Recorder>();
    EXPECT_EQ(r1->value, 3);
    EXPECT_EQ(r1->peer.Get(), r2);
    EXPECT_EQ(r2->other.Get(), root);
    EXPECT_NEAR(r2->transform()->localPosition().y, 2.0f, 1e-6f);
    EXPECT_THAT(g_events, ElementsAre("a1.create", "a1.enable", "a2.create", "a2.enable", "a1.start",
                                      "a2.start", "a1.update", "a2.update", "a1.late", "a2.late"));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("A"));
}

TEST_F(Scenes, SingleLoadReplacesAdditiveAddsAndKeptObjectsSurvive) {
    SceneManager::LoadScene("A");
    Frame();
    GameObject* kept = GameObject::Create("Kept");
    // Without this call the object would belong to the loaded scene and go with it when B replaces
    // A.
    SceneManager::DontDestroyOnLoad(kept);
    SceneManager::LoadScene("B");
    Frame();
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
    SceneManager::LoadScene("A", LoadSceneMode::Additive);
    Frame();
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    // B and the added A make two; the scene count doesn't include a further one for the kept
    // object.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

// B is loaded first so that there is a scene to unload. Loading A then gives the loaded order B, A
// and exactly one unload, B.
TEST_F(Scenes, AsyncLoadReportsProgressAndNotifies) {
    std::vector<std::string> loaded, unloaded;
    // Only the address of key matters: it identifies both handlers so that they can be removed at
    // the end.
    int key = 0;
    SceneManager::sceneLoaded().Add(&key, [&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    SceneManager::sceneUnloaded().Add(&key, [&](Scene* s) { unloaded.push_back(s->name()); });
    SceneManager::LoadScene("B");
    Frame();
    auto op = SceneManager::LoadSceneAsync("A");
    // Set before the first frame, so the load can get ready but must stop at 0.9 and stay out of
    // the loaded scenes until the flag is turned on again.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone());
    Frames(2);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_THAT(loaded, ElementsAre("B", "A"));
    EXPECT_THAT(unloaded, ElementsAre("B"));
    // The handlers capture local vectors by reference, so they have to be removed before this
    // function returns; a later scene load would otherwise write to dead variables.
    SceneManager::sceneLoaded().RemoveKey(&key);
    SceneManager::sceneUnloaded().RemoveKey(&key);
}

// What a prepared load needs from a scene: its templates (loaded a frame each ahead), its plain objects.
class PreparedScenes : public Scenes {
protected:
    // B becomes the running old scene, and its start-up events are dropped afterwards, so the
    // counts in the tests begin with B already alive.
    void SetUp() override {
        Scenes::SetUp();
        ScenePreparation::SetSliceSeconds(0);  // one step per frame
        Resources::RegisterText("templates/PrepA", R"({"object": {"name": "PA",
          "components": [{"type": "Recorder", "label": "ta"}]}})");
        Resources::RegisterText("templates/PrepB", R"({"object": {"name": "PB", "children": [
          {"name": "Kid", "components": [{"type": "Recorder", "label": "tb"}]}]}})");
        // PrepA is used twice and PrepB once, giving three objects from two templates. The
        // reference "#b1" points ahead to Marker by id; the object named "B1" differs only in case
        // and must not be picked instead.
        SceneManager::RegisterSceneText("P", R"({"objects": [
          {"template": "templates/PrepA", "name": "A1"},
          {"template": "templates/PrepB", "name": "B1"},
          {"template": "templates/PrepA", "name": "A2"},
          {"name": "Plain", "components": [{"type": "Recorder", "label": "p", "other": "#b1"}]},
          {"name": "Marker", "id": "b1"}]})");
        SceneManager::LoadScene("B");
        Frame();
        g_events.clear();
    }
    // The slice length is a static setting, so leaving it at zero would slow the loads of later
    // tests to one step per frame.
    void TearDown() override {
        ScenePreparation::SetSliceSeconds(ScenePreparation::kDefaultSliceSeconds);
        Scenes::TearDown();
    }
    // Matches the whole event string, so "b.update" doesn't count "tb.update".
    static int Count(const std::string& event) {
        return static_cast<int>(std::count(g_events.begin(), g_events.end(), event));
    }
};

// Until the load is done, the old scene must keep updating and none of the new objects may be
// found or woken; progress may stand still but not fall.
TEST_F(PreparedScenes, AsyncLoadPreparesOverFramesWhileTheOldSceneRunsThenActivatesWhole) {
    auto op = SceneManager::LoadSceneAsync("P");
    int frames = 0;
    float progress = 0.0f;
    // The limit of 50 frames turns a load that never finishes into a failed assertion below rather
    // than an endless loop.
    while (!op->isDone() && frames < 50) {
        Frame();
        ++frames;
        // In the finishing frame B has already been replaced, so the checks on the old scene below
        // no longer apply.
        if (op->isDone()) break;
        EXPECT_GE(op->progress(), progress);
        // The small margin allows for float rounding when progress sits exactly at 0.9.
        EXPECT_LT(op->progress(), 0.9f + 1e-6f);
        progress = op->progress();
        EXPECT_NE(GameObject::Find("B"), nullptr) << "the old scene runs on, frame " << frames;
        EXPECT_EQ(GameObject::Find("A1"), nullptr) << "nothing of the new scene is out, frame " << frames;
        EXPECT_EQ(Count("ta.create") + Count("tb.create") + Count("p.create"), 0) << "frame " << frames;
        EXPECT_GT(Count("b.update"), 0);
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_GE(frames, 4) << "read, two templates, build: a step each";
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    ASSERT_NE(GameObject::Find("A1"), nullptr);
    ASSERT_NE(GameObject::Find("A2"), nullptr);
    ASSERT_NE(GameObject::Find("B1"), nullptr);
    GameObject* plain = GameObject::Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Recorder>()->other.Get(), GameObject::Find("Marker"));
    // Two creates come from A1 and A2. The PrepA template itself holds the same recorder but must
    // not add a third.
    EXPECT_EQ(Count("ta.create"), 2);
    EXPECT_EQ(Count("tb.create"), 1);
    EXPECT_EQ(Count("p.create"), 1);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("P"));
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(PreparedScenes, AHeldActivationAndAnEndedRuntimeLeaveNothingBehind) {
    auto held = SceneManager::LoadSceneAsync("P");
    held->allowSceneActivation = false;
    // Twenty frames are far more than the few steps this scene needs, so progress still at 0.9
    // shows that the load is held, not slow.
    Frames(20);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f) << "prepared, waiting to activate";
    EXPECT_FALSE(SceneManager::IsSceneLoaded("P"));
    EXPECT_EQ(Count("ta.create"), 0);
    // A load asked at once meanwhile goes first, as before; the held one replaces it when let go.
    SceneManager::LoadScene("A");
    Frame();
    EXPECT_TRUE(SceneManager::IsSceneLoaded("A"));
    // The held load still acts as a full replacement when released: it takes out A, although A was
    // loaded after the hold began.
    held->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(SceneManager::IsSceneLoaded("P"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));

    // The runtime ends half-way through another preparation: its built objects go without waking.
    g_events.clear();
    SceneManager::LoadSceneAsync("B");
    SceneManager::RegisterSceneText("P2",
                                    R"({"objects": [{"template": "templates/PrepA", "name": "Late"}]})");
    // P2 is asked for right behind B, so three frames leave its preparation unfinished. Its only
    // object uses PrepA, so a "ta.create" after this point could come only from an abandoned
    // object waking.
    SceneManager::LoadSceneAsync("P2");
    Frames(3);
    runtime.reset();
    EXPECT_EQ(Count("ta.create"), 0) << "the abandoned scene's objects never woke";
    // The fixture needs a runtime again before the test ends, since the one it started with was
    // destroyed above.
    runtime = std::make_unique<Runtime>();
}

// Good is valid and stands before the broken object, so a loader that activated objects as it read
// them would leave it behind. The error must give the path through the parent, "Outer/Inner", and
// the component with its field.
TEST_F(Scenes, BrokenFileNamesFileObjectAndFieldAndLoadsNothing) {
    SceneManager::LoadScene("B");
    Frame();
    SceneManager::RegisterSceneText("Bad", R"({"objects": [
      {"name": "Good", "components": [{"type": "Recorder", "label": "good"}]},
      {"name": "Outer", "children": [{"name": "Inner", "components": [{"type": "Recorder", "value": "seven"}]}]}]})");
    g_events.clear();
    auto op = SceneManager::LoadSceneAsync("Bad");
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "scenes/Bad.json: object \"Outer/Inner\", field \"Recorder.value\""));
    EXPECT_EQ(GameObject::Find("Good"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr) << "the current scene stays";
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "good.create"), 0);
}

// Each row pairs a broken scene with a piece of the error it must cause. The seven rows run twice,
// first as a direct load and then as an asynchronous one, so both ways must report the same fault.
TEST_F(Scenes, LoadErrorsTable) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})",
         "unknown component type"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "peer": "#ghost"}]}]})",
         "no object with id"},
        {R"({"objects": [{"name": "X", "position": [1, 2]}]})", "field \"position\""},
        {R"({"objects": [{"name": "X", "layer": "Nowhere"}]})", "unknown layer"},
        {R"({"objects": [{"template": "templates/Missing"}]})", "cannot load template"},
        {R"({"objects": [{"name": "Outer", "children": [{"template": "templates/Broken"}]}]})",
         "templates/Broken.json: object \"T/Kid\", field \"Recorder.value\""},
    };
    // The fault sits inside a template that is used below another object. The expected error names
    // the template's file and the path within it, "T/Kid", not the place in the scene that uses
    // it.
    Resources::RegisterText("templates/Broken", R"({"object": {"name": "T", "children": [
      {"name": "Kid", "components": [{"type": "Recorder", "value": "seven"}]}]}})");
    // An asynchronous load prepares over several frames (one step each here) and must fail the same way.
    ScenePreparation::SetSliceSeconds(0);
    int i = 0;
    for (const bool async : {false, true})
        for (const Case& c : cases) {
            // The counter runs on across both passes, giving Broken0 to Broken13, so no load can
            // pick up a text registered for an earlier case.
            std::string name = "Broken" + std::to_string(i++);
            SceneManager::RegisterSceneText(name, c.text);
            // Cleared for each case, because the check for exactly one error below must count this
            // load alone.
            log.Clear();
            if (async) {
                auto op = SceneManager::LoadSceneAsync(name);
                for (int frame = 0; frame < 20 && !op->isDone(); ++frame) Frame();
                EXPECT_TRUE(op->isDone() && op->failed()) << c.text;
            } else {
                SceneManager::LoadScene(name);
                Frame();
            }
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << (async ? "async: " : "") << c.text;
            // One fault gives one error: a failed load must not be reported again by the code that
            // asked for it.
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << (async ? "async: " : "") << c.text;
            EXPECT_FALSE(SceneManager::IsSceneLoaded(name));
        }
    ScenePreparation::SetSliceSeconds(ScenePreparation::kDefaultSliceSeconds);
    // An unknown scene name is reported at once, so no Frame() comes before the check.
    SceneManager::LoadScene("Nope");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nope' couldn't be loaded because it does not exist"));
}

// Scene A already has references running both ways between parent and child. Pointing Root's other
// at Outside adds one that leaves the cloned tree, so one clone shows both rules: inner links move
// to the copies, and the outer link stays as it was.
TEST_F(Scenes, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
    SceneManager::LoadScene("A");
    Frame();
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Find("Root");
    root->GetComponent<Recorder>()->other = outside;
    GameObject* copy = GameObject::Instantiate(root, {5, 0, 0}, Quat::Identity);
    auto* c1 = copy->GetComponent<Recorder>();
    auto* c2 = copy->transform()->GetChild(0)->GetComponent<Recorder>();
    EXPECT_NE(c1, root->GetComponent<Recorder>());
    EXPECT_EQ(c1->peer.Get(), c2) << "inside reference remapped to the clone";
    EXPECT_EQ(c2->other.Get(), copy);
    EXPECT_EQ(c1->other.Get(), outside) << "outside reference kept";
    EXPECT_EQ(c1->value, 3);
    EXPECT_EQ(copy->name(), "Root(Clone)");
}

// The template is inactive, so its clone starts inactive too and neither loading nor cloning
// records an event. Activation then gives create and enable straight away; start is absent because
// no frame runs.
TEST_F(Scenes, TemplateCloneFromInactiveTemplateCreatesOnActivation) {
    Resources::RegisterText("templates/Thing", R"({"object": {"name": "Thing", "active": false,
        "components": [{"type": "Recorder", "label": "t"}]}})");
    GameObject* tpl = Resources::LoadTemplate("templates/Thing");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->IsTemplate());
    GameObject* clone = GameObject::Instantiate(tpl);
    EXPECT_TRUE(g_events.empty());
    clone->SetActive(true);
    EXPECT_THAT(g_events, ElementsAre("t.create", "t.enable"));
    EXPECT_EQ(GameObject::Find("Thing"), nullptr) << "templates are not in any scene";
}

TEST_F(Scenes, EventListCallsRegisteredOperationsByName) {
    SceneManager::RegisterSceneText("E", R"({"objects": [
      {"name": "T", "id": "t", "components": [{"type": "Recorder", "label": "t"}]},
      {"name": "Caller", "components": [{"type": "EventHolder",
         "onClick": [{"target": "#t", "component": "Recorder", "method": "Add", "int": 4},
                     {"target": "#t", "component": "Recorder", "method": "Add", "int": 1}]}]}]})");
    SceneManager::LoadScene("E");
    Frame();
    // The holder is taken as the last component and handled through its type information, so Fire
    // is found by name and called with no arguments, without this test using the class itself.
    auto* holder = GameObject::Find("Caller")->components().back().get();
    ASSERT_EQ(holder->GetType().name, "EventHolder");
    const MethodInfo* fire = holder->GetType().FindMethod("Fire");
    ASSERT_NE(fire, nullptr);
    fire->invoke(*holder, {});
    // Value starts at 0 and the two listed calls add 4 and 1, so 5 shows that both ran, each with
    // its own argument.
    EXPECT_EQ(GameObject::Find("T")->GetComponent<Recorder>()->value, 5);
    // A target destroyed since the load is reported when the call runs, and the other calls still run.
    Object::DestroyImmediate(GameObject::Find("T"));
    fire->invoke(*holder, {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Event call \"Add\" has no live target"));
}

// In a component entry "type" already names the class, so a field of that name can't be given
// beside it. The nested "fields" object supplies it as 7, while other is still read from the entry
// itself, which shows that the two places can be mixed.
TEST_F(Scenes, AFieldNamedLikeAnEntryKeyIsReadFromFields) {
    SceneManager::RegisterSceneText("T", R"({"objects": [{"name": "X", "components": [
        {"type": "Typed", "other": 2, "fields": {"type": 7}}]}]})");
    SceneManager::LoadScene("T");
    Frame();
    auto* t = GameObject::Find("X")->GetComponent<TestSupport::Typed>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, 7);
    EXPECT_EQ(t->other, 2);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Typed"));
}
