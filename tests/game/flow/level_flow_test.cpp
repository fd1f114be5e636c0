// A level's flow as a child meets it: flights that are cut short, home pressed during the final flight,
// the finish button hammered through a flight, and a level that lacks its managers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "game/menu/paint_end.h"
#include "game/sequence/object_color.h"
#include "tests/game/camera/level_fixture.h"

using namespace Engine;
using namespace LevelTesting;
using StudioWorbel::WorbelColors::ObjectColor;
using StudioWorbel::WorbelColors::PaintEnd;
using StudioWorbel::WorbelColors::TouchEventManager;
using StudioWorbel::WorbelColors::Transition;
using StudioWorbel::WorbelColors::TransitionEvent;

namespace {

// Builds on the level fixture, whose State, log, Frame and RunUntil do the driving; what it adds
// is a camera at the origin for the poses to fly and a helper for queued objects.
class LevelFlow : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        camera = MakeCamera({0, 0, 0});
    }
    // A colourable object without parts, queued at `order`.
    ObjectColor* MakeObject(const std::string& name, int order) {
        GameObject* go = GameObject::Create(name);
        // The object stays inactive until idActivation is written, so the component already has
        // its place in the queue when SetActive(true) brings it to life.
        go->SetActive(false);
        go->AddComponent<ObjectColor>()->idActivation = order;
        go->SetActive(true);
        return go->GetComponent<ObjectColor>();
    }
    // Game time at which the log first held `line`, or -1.
    float FirstSeen(const std::string& line, std::vector<std::pair<std::string, float>>& seen) {
        // A line already recorded keeps its first time. The log goes on holding it, so without
        // this lookup each later call would return the current time instead.
        for (const auto& [text, at] : seen)
            if (text == line) return at;
        if (log.Contains(line)) {
            seen.emplace_back(line, Time::time());
            return Time::time();
        }
        return -1.0f;
    }

    CameraManned* camera = nullptr;
};

// The flight to One takes a second and is cut off after a quarter. The object has to come back
// ready to fly, and a second flight has to carry the level on to Paint.
TEST_F(LevelFlow, AFlightCutShortByItsObjectCanFlyAgain) {
    MakePose("Start", 0, {0, 0, 0});
    CinematicCamera* one = MakePose("One", 1, {4, 0, 0}, 1.0f);
    MakeCoordinator();
    RunUntil(States::Camera);
    Frame(0.25f);
    ASSERT_TRUE(one->started);

    one->gameObject()->SetActive(false);  // the flight task stops with its object
    one->gameObject()->SetActive(true);
    EXPECT_FALSE(one->started);
    one->ForceEnable();
    // The result is compared with the same 20 that is passed as the limit, so using up the limit
    // counts as a failure.
    EXPECT_LT(RunUntil(States::Paint, 20), 20) << "the pose flies again and the level reaches Paint";
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 4.0f);
}

TEST_F(LevelFlow, AFinalFlightLandingWhileTheCurtainClosesChangesNothing) {
    MakePose("Start", 0, {0, 0, 0});
    MakePose("Object", 1, {4, 0, 0});
    MakePose("Final", 2, {8, 0, 0}, 1.0f);
    Coordinator* coordinator = MakeCoordinator();
    MakeProbe("Reactions", {States::EndStatic});
    RunUntil(States::Paint);
    coordinator->SwitchToEnd();
    Frame(0.25f);
    // Home pressed mid-flight: the curtain's Closing puts the level in Transition without telling anyone.
    Mode().EventsTransition(nullptr, TransitionEvent{Transition::TransitionState::Closing});
    // Lines from before the curtain closed are dropped here, so the three checks below speak only
    // of what the landing itself logs.
    log.Clear();
    // Eight frames of 0.25 s are two seconds, well past the 0.75 s the final flight still had to
    // go.
    Frames(8, 0.25f);
    EXPECT_EQ(State(), States::Transition);
    EXPECT_FALSE(log.Contains("Final State"));
    EXPECT_FALSE(log.Contains("End Camera movement"));
    EXPECT_FALSE(log.Contains("no target to orbit"));
}

TEST_F(LevelFlow, AFinishHammeredThroughTheFlightsWaitsUntilEachObjectWasSeen) {
    MakePose("Start", 0, {0, 0, 0});
    MakePose("One", 1, {4, 0, 0}, 1.0f);
    MakePose("Two", 2, {8, 0, 0}, 1.0f);
    MakePose("Final", 3, {12, 0, 0}, 1.0f);
    MakeObject("Bear", 0);
    MakeObject("Cow", 1);
    auto* finish = GameObject::Create("Finish")->AddComponent<PaintEnd>();
    MakeCoordinator();

    std::vector<std::pair<std::string, float>> seen;
    // At 0.05 s a frame the cap is ten seconds. If the cow is still unfinished by then, the loop
    // ends anyway and the assertion on cowFinished reports it.
    for (int frame = 0; frame < 200 && !log.Contains("Finishing Cow"); ++frame) {
        finish->SwitchToCamera();  // every frame, through both flights
        Frame(0.05f);
        for (const char* line : {"Start Painting Bear", "Finishing Bear", "Start Painting Cow"})
            FirstSeen(line, seen);
    }
    // No frame has passed since the loop ended, so the time recorded here is still that of the
    // frame in which the line turned up. A line that never came gives -1 and fails the assertion
    // below.
    const float cowFinished = FirstSeen("Finishing Cow", seen);
    ASSERT_GT(cowFinished, 0.0f) << "the cow is finished in the end";
    // The small tolerance absorbs the rounding of a clock summed from many 0.05 s steps.
    EXPECT_GE(FirstSeen("Finishing Bear", seen) - FirstSeen("Start Painting Bear", seen), 1.0f - 1e-4f);
    EXPECT_GE(cowFinished - FirstSeen("Start Painting Cow", seen), 1.0f - 1e-4f)
        << "the press is taken only once the object has been paintable for about a second";
}

TEST_F(LevelFlow, ALevelWithoutCoordinatorOrTouchManagerGetsNoneFromNowhere) {
    MakePose("Start", 0, {0, 0, 0});
    MakePose("One", 1, {4, 0, 0}, 0.5f);
    MakeObject("Bear", 0);
    Mode().ChangeState(States::Camera);
    // Three seconds, far more than the half-second flight needs, so the arrival has taken place
    // when the missing coordinator is checked.
    Frames(12, 0.25f);
    EXPECT_EQ(Coordinator::Existing(), nullptr) << "the flight's arrival creates no coordinator";
    // With no coordinator to move the level on, the state stays where the test put it, and Paint
    // has to be set by hand below.
    EXPECT_EQ(State(), States::Camera);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CinematicCamera: no Coordinator in the scene"));

    Mode().ChangeState(States::Paint);  // the free camera orbits the bear
    Frames(5, 0.25f);
    EXPECT_EQ(TouchEventManager::Existing(), nullptr) << "the free camera creates no 2D-only touch manager";
    // The exact text is counted over five frames of free camera, so a warning repeated each frame
    // would give more than one.
    int warnings = 0;
    for (const LogLine& line : log.Lines())
        if (line.text == "CameraManned: no TouchEventManager in the scene") ++warnings;
    EXPECT_EQ(warnings, 1) << "logged once, not every frame";
}

}  // namespace
