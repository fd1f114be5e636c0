// The colouring sequence: the painting order, copies taking variants, a level with nothing current, and
// the touch reaction of the final view.
#include <gtest/gtest.h>

#include <algorithm>

#include "../camera/level_fixture.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/reactions/reactions.h"
#include "game/sequence/object_color.h"

using namespace Engine;
using namespace LevelTesting;
using namespace StudioWorbel::WorbelColors;

namespace {

using Names = std::vector<std::string>;

// Counts lines equal to `line` as a whole, so a longer name with the same beginning does not
// match.
int Count(const LogCapture& log, const std::string& line) {
    int n = 0;
    for (const LogLine& l : log.Lines()) n += l.text == line ? 1 : 0;
    return n;
}

class SequenceTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameObject* go = GameObject::Create("Painter");
        // Inactive while it is filled in, so the Painter wakes with its colours and variants in
        // place.
        go->SetActive(false);
        auto* painter = go->AddComponent<Painter>();
        painter->bColor = "White";
        // The five colours share one Rgba value; the tests tell them apart by name.
        for (const char* name : {"White", "Red", "Blue", "Pink", "Crimson"})
            painter->enumeration.push_back({Rgba::White, name});
        painter->variations.push_back({"Red", {"Pink", "Crimson"}});
        go->SetActive(true);
    }

    // A colourable object with `parts` child parts, created (activated) with its settings in place.
    ObjectColor* MakeObject(const std::string& name, int id, int parts = 1, ObjectColor* spawner = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* object = go->AddComponent<ObjectColor>();
        object->idActivation = id;
        object->isSpawn = spawner != nullptr;
        object->spawner = spawner;
        // The parts are attached before activation so that the object finds them when it wakes.
        for (int i = 0; i < parts; ++i) {
            GameObject* part = GameObject::Create(name + "Part" + std::to_string(i));
            part->transform()->SetParent(go->transform(), false);
            part->AddComponent<PartTouch>();
        }
        go->SetActive(true);
        return object;
    }

    static std::string ColorOf(ObjectColor* object, size_t part) {
        return object->touches().at(part)->CurrentColor();
    }
};

TEST_F(SequenceTest, ObjectsArePaintedByIdOrderThenCreationOrderAndTheLastLeadsToTheEnd) {
    Coordinator* coordinator = MakeCoordinator();
    // The creation order differs from the id order: sorting by id gives Zero, One, the two 2s as
    // created, and Three, while the -1 stays out.
    MakeObject("Three", 3);
    MakeObject("One", 1);
    MakeObject("TwoA", 2);
    ObjectColor* zero = MakeObject("Zero", 0);
    MakeObject("TwoB", 2);
    MakeObject("Decoration", -1);
    Frame();
    ASSERT_EQ(State(), States::Camera);
    EXPECT_EQ(ObjectColor::Current(), zero);
    EXPECT_FALSE(zero->touches()[0]->Enabled()) << "not paintable before the colouring phase";

    Names painted;
    // Each pass paints one object: from Camera to Paint, then Finish makes the next object current
    // and goes back to Camera. After the last one Current() is null and the loop ends.
    while (ObjectColor* current = ObjectColor::Current()) {
        coordinator->SwitchToPainting();
        ASSERT_EQ(State(), States::Paint);
        const std::string name = current->gameObject()->name();
        painted.push_back(name);
        EXPECT_TRUE(current->WasActivated());
        EXPECT_TRUE(current->touches()[0]->Enabled());
        EXPECT_EQ(Count(log, "Start Painting " + name), 1);
        current->Finish();
        EXPECT_FALSE(current->touches()[0]->Enabled()) << name << " leaves the colouring at once";
        EXPECT_EQ(Count(log, "Finishing " + name), 1);
        // Ends the loop if the sequence never runs out of objects.
        if (painted.size() > 10) break;
    }
    EXPECT_EQ(painted, (Names{"Zero", "One", "TwoA", "TwoB", "Three"}));
    EXPECT_EQ(State(), States::End);
    EXPECT_EQ(Count(log, "Start Camera movement"), 5) << "the first phase and four hand-overs";
    EXPECT_EQ(Count(log, "Final Camera"), 1);
}

TEST_F(SequenceTest, ACopyTakesVariantsOfItsSpawnersColoursOnlyForThePartsTheSpawnerHas) {
    MakeCoordinator();
    ObjectColor* bear = MakeObject("Bear", 0, 2);
    // The copy is given an id of 5 and a third part, so both the dropped id and the part without a
    // counterpart show below.
    ObjectColor* copy = MakeObject("BearCopy", 5, 3, bear);
    Frame();
    EXPECT_EQ(copy->IdOrder(), -1) << "a copy never takes part in the sequence";
    ASSERT_EQ(bear->spawns().size(), 1u);
    Coordinator::Instance()->SwitchToPainting();
    bear->touches()[0]->SetColor("Red");
    bear->touches()[1]->SetColor("Blue");

    bear->Finish();
    EXPECT_TRUE(log.Contains("Spawning BearCopy"));
    // The variant is picked from Red's list, so either entry is right.
    const std::string first = ColorOf(copy, 0);
    EXPECT_TRUE(first == "Pink" || first == "Crimson") << first;
    EXPECT_EQ(ColorOf(copy, 1), "Blue") << "a colour without variants is kept";
    EXPECT_EQ(ColorOf(copy, 2), "White") << "a part the spawner lacks keeps the base colour";
    EXPECT_EQ(State(), States::End) << "the hand-over still ran";
}

TEST_F(SequenceTest, PaintWithNoCurrentObjectLeavesTheCameraIdleAndStillListed) {
    CameraManned* camera = MakeCamera({0, 0, -5});
    Coordinator* coordinator = MakeCoordinator();
    // The painting starts at id 0, so with 1 as the lowest id nothing becomes current.
    ObjectColor* later = MakeObject("Later", 1);
    later->transform()->SetPosition({3, 0, 0});
    Frame();
    ASSERT_EQ(ObjectColor::Current(), nullptr);

    coordinator->SwitchToPainting();
    Frames(5);
    EXPECT_EQ(State(), States::Paint);
    EXPECT_FALSE(log.Contains("Start Painting"));
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(camera->transform()->position(), (Vec3{0, 0, -5}));
    // Staying in the Paint list matters because the camera is needed again once an object becomes
    // current; the second half of the test depends on it.
    const auto listed = Mode().linkObjects(States::Paint);
    EXPECT_NE(std::find(listed.begin(), listed.end(), camera), listed.end()) << "not dropped from Paint";

    later->Enable();  // something makes an object current: the next colouring phase works
    // The mode is already Paint, so it goes through Camera to enter Paint anew.
    coordinator->SwitchToCamera();
    coordinator->SwitchToPainting();
    EXPECT_TRUE(log.Contains("Start Painting Later"));
    EXPECT_EQ(camera->target.Get(), later->transform());
    Frames(5);
    EXPECT_NE(camera->transform()->position(), (Vec3{0, 0, -5}));
}

// Brings one object through the whole sequence to the static final view, with the duck under the
// tap point. Reacted counts over the whole test, so the expected numbers add up from tap to tap.
class FinalViewTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        camera = MakeCamera({0, 0, -5});
        MakeTouchManager();
        // No parts: the collider sits on the duck itself, so a tap hits the colourable object
        // directly.
        duck = MakeObject("Duck", 0, 0);
        duck->gameObject()->AddComponent<BoxCollider>();
        coordinator = MakeCoordinator(duck->transform());
        Frame();
        // The duck is the one object in the sequence, so its Finish leads straight to the end,
        // from which the static view is entered.
        coordinator->SwitchToPainting();
        duck->Finish();
        coordinator->SwitchToStatic();
        ASSERT_EQ(State(), States::EndStatic);
        ASSERT_TRUE(duck->Enabled());
    }

    void Tap() {
        // Press and release fall in separate frames, so that both are seen as input.
        InputInjector::TouchBegin(0, {400, 300});
        Frame();
        InputInjector::TouchEnd(0);
        Frame();
    }

    int Reacted() const { return Count(log, "Reaction : Touch On Duck"); }

    CameraManned* camera = nullptr;
    ObjectColor* duck = nullptr;
    Coordinator* coordinator = nullptr;
};

TEST_F(FinalViewTest, ATapReactsOnlyInTouchModeAndACameraDragNeverDoes) {
    Tap();
    EXPECT_EQ(Reacted(), 0);
    EXPECT_EQ(Reactions::Existing(), nullptr) << "the reaction manager is looked up, not created";

    auto* reactions = GameObject::Create("Reactions")->AddComponent<Reactions>();
    Frame();
    reactions->SetCurrentAction(Reactions::Actions::Camera);
    Tap();
    EXPECT_EQ(Reacted(), 0);

    reactions->SetCurrentAction(Reactions::Actions::Touch);
    Tap();
    EXPECT_EQ(Reacted(), 1);

    // A drag that starts on the duck turns the camera; the cancelled press plays nothing.
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    // Moving the finger 60 pixels is enough for the camera to take over the drag; it then goes on
    // to 100. The release brings no reaction, so the count stays at 1.
    InputInjector::TouchMove(0, {460, 300});
    Frame();
    EXPECT_TRUE(camera->controlled);
    InputInjector::TouchMove(0, {500, 300});
    Frame();
    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_EQ(Reacted(), 1);

    // The drag has changed the view, so the pose from the start is restored first.
    camera->transform()->SetPositionAndRotation({0, 0, -5}, Quat::Identity);
    camera->SetEnabled(false);  // keep the view on the duck for the last tap
    Tap();
    EXPECT_EQ(Reacted(), 2) << "the next tap reacts again";
}

}  // namespace
