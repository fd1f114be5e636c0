// The toolkit's touch manager: pointer ids kept, all three mouse buttons, counters, the 32-hit cap,
// ReleaseAll / ResetAll, UI blocking, and scene data.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "toolkit/touch/touch_event_manager.h"

using namespace Engine;
using StudioWorbel::Tools::IDragable;
using StudioWorbel::Tools::PointerData;
using StudioWorbel::Tools::TouchEventManager;

// Records "<name>:<type> <id>" for every call.
class ToolsTouchProbe : public Component, public IDragable {
    ENGINE_OBJECT(ToolsTouchProbe, Component)
public:
    bool active = true;
    bool throwOnRelease = false;
    bool unsubscribeOnRelease = false;
    // Borrowed from the fixture, not owned; while it is null the probe records nothing.
    std::vector<std::string>* journal = nullptr;

    int IdInterraction() const override { return 0; }
    bool Enabled() const override { return active; }
    void Enabled(bool value) override { active = value; }
    void OnPress(const PointerData& pe) override { Note("press", pe); }
    void OnRelease(const PointerData& pe) override {
        // Cancels arrive through OnRelease too and are told apart by the event type. The note is
        // written before the throw or the unsubscription, so the journal shows the call even when
        // the handler fails.
        Note(pe.type == PointerData::TypeEvent::Cancel ? "cancel" : "release", pe);
        if (throwOnRelease) throw std::runtime_error("release failed");
        // Alters the manager's subscriptions from inside one of its own callbacks, so the manager
        // has to cope with the change while it is dispatching.
        if (unsubscribeOnRelease) TouchEventManager::Instance()->Unsubscribe(this);
    }
    void OnDrag(const PointerData& pe) override {
        Note(pe.type == PointerData::TypeEvent::Drag ? "drag" : "stay", pe);
    }

private:
    void Note(const char* what, const PointerData& pe) {
        if (journal)
            journal->push_back(gameObject()->name() + ":" + what + " " + std::to_string(pe.idPointer));
    }
};
ENGINE_REGISTER(ToolsTouchProbe) {}

// Reads the counters in LateUpdate, and can call ResetAll there.
class ToolsTouchCounts : public Component {
    ENGINE_OBJECT(ToolsTouchCounts, Component)
public:
    bool resetInLateUpdate = false;
    std::string seen;  // per frame: S(tay) G (draG) O (drag or stay) D(own), 0 after a reset, '.' ends it

protected:
    void LateUpdate() override {
        // The letters are added in a fixed order, so a frame with one finger held still and
        // another just pressed reads "SOD", whichever finger came first.
        TouchEventManager* m = TouchEventManager::Instance();
        if (m->IsInputStay()) seen += 'S';
        if (m->IsInputDrag()) seen += 'G';
        if (m->IsInputDragOrStay()) seen += 'O';
        if (m->IsInputDown()) seen += 'D';
        if (resetInLateUpdate) {
            m->ResetAll();
            // '!' marks a counter that survived ResetAll. The || binds tighter than the
            // conditional, so either counter alone is enough to produce it.
            seen += m->IsInputDown() || m->IsInputStay() ? '!' : '0';
        }
        seen += '.';
    }
};
ENGINE_REGISTER(ToolsTouchCounts) {}

namespace {

using Lines = std::vector<std::string>;

class ToolsTouch : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With this size, (400, 300) is the centre of the screen. The camera at z = -10 looks
        // along +z, so a press there meets the probes placed on the z axis, those with the
        // smallest z first.
        Screen::SetSize(800, 600);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        managerObject = GameObject::Create("Touch");
        // Kept inactive until Start(), so that a test can set fields such as multipleTouch and
        // place its probes before the manager begins to run.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<TouchEventManager>();
        manager->range = TouchEventManager::TouchRange::Dimension_3;
    }
    void Start() { managerObject->SetActive(true); }
    ToolsTouchProbe* Probe(const std::string& name, Vec3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>();
        auto* probe = go->AddComponent<ToolsTouchProbe>();
        probe->journal = &journal;
        return probe;
    }

    Lines journal;
    GameObject* managerObject = nullptr;
    TouchEventManager* manager = nullptr;
};

TEST_F(ToolsTouch, RecordsKeepTheFingerIdAndEachMouseButtonHasItsOwn) {
    // The probe unsubscribes at every release, yet the later clicks still reach it: unsubscribing
    // ends the current gesture and does not shut the object out of new presses.
    Probe("Box", {0, 0, 0})->unsubscribeOnRelease = true;
    Start();
    EXPECT_TRUE(manager->IsRunning());

    InputInjector::TouchBegin(3, {400, 300});
    Frame();
    InputInjector::TouchEnd(3);
    Frame();
    EXPECT_EQ(journal, (Lines{"Box:press 3", "Box:release 3"}));

    journal.clear();
    // A mouse button gets the id -1 - button, so right (1) gives -2, middle (2) gives -3 and left
    // (0) gives -1. Being negative, these cannot collide with finger ids such as the 3 above.
    InputInjector::Click({400, 300}, 1);  // right
    Frames(2);
    InputInjector::Click({400, 300}, 2);  // middle
    Frames(2);
    InputInjector::Click({400, 300}, 0);  // left
    Frames(2);
    EXPECT_EQ(journal, (Lines{"Box:press -2", "Box:release -2", "Box:press -3", "Box:release -3",
                              "Box:press -1", "Box:release -1"}));
}

TEST_F(ToolsTouch, CountersAnswerThisFramesQueriesAndResetAllClearsThem) {
    Start();
    auto* counts = GameObject::Create("Counts")->AddComponent<ToolsTouchCounts>();
    InputInjector::TouchBegin(0, {100, 100});
    Frame();
    Frame();  // still: a stay
    InputInjector::TouchMove(0, {150, 100});
    Frame();
    // Frame by frame: the press gives "D.", the finger held still gives "SO.", and the move of 50
    // pixels gives "GO.".
    EXPECT_EQ(counts->seen, "D.SO.GO.");

    counts->seen.clear();
    counts->resetInLateUpdate = true;
    InputInjector::TouchBegin(1, {200, 100});
    Frame();
    // Finger 0 rests, which gives S and O, while finger 1 lands, which gives D; the 0 shows that
    // down and stay were already clear when read in the same LateUpdate.
    EXPECT_EQ(counts->seen, "SOD0.") << "zero right after ResetAll";
}

TEST_F(ToolsTouch, ReleaseAllSendsItsCancelWithIdMinusOneToEachSubscriberOnItsOwn) {
    // Lets one press go through to both boxes, which lie one behind the other at z = 0 and z = 5.
    // Both are then subscribed when ReleaseAll is called.
    manager->multipleTouch = true;
    Probe("Failing", {0, 0, 0})->throwOnRelease = true;
    Probe("Kept", {0, 0, 5});
    Start();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    journal.clear();

    manager->ReleaseAll();
    // The exception from the nearer probe is caught and logged, and the one behind it still gets
    // its cancel. The id is -1 instead of the finger's 0.
    EXPECT_EQ(journal, (Lines{"Failing:cancel -1", "Kept:cancel -1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "release failed"));
    journal.clear();
    manager->ResetAll();
    // Kept is still subscribed after ReleaseAll and is cancelled again; Failing, whose handler
    // threw, is no longer called.
    EXPECT_EQ(journal, Lines{"Kept:cancel -1"});
}

TEST_F(ToolsTouch, EachPassConsidersAtMostTheThirtyTwoNearestHits) {
    manager->multipleTouch = true;
    // Created from the farthest to the nearest, so creation order is the reverse of distance and a
    // journal starting with Box0 proves sorting. Box i sits at z = 2 * i: the last one accepted is
    // Box31 at z = 62, and Box32 to Box39 are left out.
    for (int i = 39; i >= 0; --i) Probe("Box" + std::to_string(i), {0, 0, 2.0f * static_cast<float>(i)});
    Start();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    ASSERT_EQ(journal.size(), TouchEventManager::kMaxHits);
    EXPECT_EQ(journal.front(), "Box0:press 0");
    EXPECT_EQ(journal.back(), "Box31:press 0");
}

TEST_F(ToolsTouch, APressOverTheUIIsBlockedByTheOverUITest) {
    Probe("Behind", {0, 0, 0});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    // The 200 by 200 panel covers the centre of the screen, which is where the clicks land and
    // where the box stands behind it.
    panel->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    Image* image = panel->AddComponent<Image>();
    Start();

    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_TRUE(journal.empty());
    // The image stays visible but no longer takes part in UI hit tests, so the same click now
    // reaches the box.
    image->raycastTarget = false;
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(journal, (Lines{"Behind:press -1", "Behind:release -1"}));
}

TEST_F(ToolsTouch, ScenesBuildItUnderItsQualifiedName) {
    // The type name carries the "Tools." prefix, and the range is given as a plain number: 17 has
    // to load as Both.
    SceneManager::RegisterSceneText("ToolsTouchScene", R"({ "objects": [ { "name": "Touch", "components": [
        { "type": "Tools.TouchEventManager", "range": 17, "deadZone": 5, "multipleTouch": true } ] } ] })");
    SceneManager::LoadScene("ToolsTouchScene");
    Frame();
    GameObject* go = GameObject::Find("Touch");
    ASSERT_NE(go, nullptr);
    auto* loaded = go->GetComponent<TouchEventManager>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->range, TouchEventManager::TouchRange::Both);
    EXPECT_EQ(loaded->deadZone, 5.0f);
    EXPECT_TRUE(loaded->multipleTouch);
    EXPECT_TRUE(loaded->IsRunning());
}

}  // namespace
