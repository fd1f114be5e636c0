// Camera flights: the order of the poses, the timing of a flight, waypoints, stops and the final view.
#include <gtest/gtest.h>

#include <cmath>

#include "level_fixture.h"

using namespace Engine;
using namespace LevelTesting;

namespace {

using Lines = std::vector<std::string>;

// Every test builds its own line of poses and steps time by hand, mostly in frames of 0.25 s.
// `stops` then tells where the camera stood at each arrival that opened a colouring phase.
class CinematicTest : public LevelTest {
protected:
    // The camera's x each time the colouring phase begins.
    std::vector<float> stops;

    void SetUp() override {
        LevelTest::SetUp();
        camera = MakeCamera({0, 0, 0});
        StateProbe* paint = MakeProbe("Paint", {States::Paint});
        // The probe runs this when the Paint state switches it on. It reads `camera`, which
        // therefore has to be created first.
        paint->onEnable = [this] { stops.push_back(camera->transform()->position().x); };
    }

    CameraManned* camera = nullptr;
};

// The poses are created out of order on purpose. TwoA and TwoB share number 2, so only their
// creation order can put x 2 before 2.5, and the start pose's -7 must never show up among the
// stops.
TEST_F(CinematicTest, PosesAreVisitedInAscendingNumberThenCreationOrderAndPoseZeroOnlySnaps) {
    MakePose("Start", 0, {-7, 0, 0});
    MakePose("Three", 3, {3, 0, 0});
    MakePose("One", 1, {1, 0, 0});
    MakePose("TwoA", 2, {2, 0, 0});
    MakePose("TwoB", 2, {2.5f, 0, 0});
    Coordinator* coordinator = MakeCoordinator();

    // Four numbered poses give four visits. The last switch enters the camera phase with no pose
    // left, which is the case checked after the loop.
    for (int visit = 0; visit < 4; ++visit) {
        RunUntil(States::Paint);
        ASSERT_EQ(State(), States::Paint) << "visit " << visit;
        coordinator->SwitchToCamera();
    }
    EXPECT_EQ(stops, (std::vector<float>{1, 2, 2.5f, 3}));
    EXPECT_EQ(CinematicCamera::Current(), nullptr) << "the line has run out";

    // This is 2.5 s of frames, and the state must not slip on to Paint without an arrival.
    Frames(10, 0.25f);
    EXPECT_EQ(State(), States::Camera);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 3.0f) << "with no pose left the camera stays";
}

// The path is 11 units long and each frame adds a quarter of it, 2.75, so x goes from -7 to -4.25,
// -1.5, 1.25 and 4. Arrival needs the elapsed time to be past 1, not equal to it, which costs one
// more frame at 4.
TEST_F(CinematicTest, AFlightFollowsItsCurveAndArrivesOnTheFrameAfterItsTimeIsPassed) {
    MakePose("Start", 0, {-7, 0, 0});
    CinematicCamera* one = MakePose("One", 1, {4, 0, 0}, 1.0f);
    one->transform()->SetRotation(Quat::Euler(0, 90, 0));
    MakePose("Two", 2, {9, 0, 0});
    MakeCoordinator();

    Frame(0.25f);  // the camera phase: snap to the start pose, then the flight's first step
    ASSERT_EQ(State(), States::Camera);
    std::vector<float> xs{camera->transform()->position().x};
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
        xs.push_back(camera->transform()->position().x);
    }
    // From -7 to 4: elapsed 0.25, 0.5, 0.75, 1 and 1.25 (clamped), still flying at elapsed == 1.
    const std::vector<float> expected{-4.25f, -1.5f, 1.25f, 4, 4};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "frame " << i;
    EXPECT_TRUE(Approximately(camera->transform()->rotation(), Quat::Euler(0, 90, 0)));
    EXPECT_EQ(State(), States::Camera);
    // The frame before this one took the elapsed time past the end; only now is the arrival acted
    // on and the state changed.
    Frame(0.25f);
    EXPECT_EQ(State(), States::Paint);
    EXPECT_EQ(CinematicCamera::Current()->gameObject()->name(), "Two")
        << "the next pose is current at arrival";
}

// After one frame the elapsed 0.25 is already past a duration of 0, so the first step is also the
// last, and the arrival follows a frame later as in any other flight.
TEST_F(CinematicTest, AZeroTransitionLandsInItsFirstStepAndArrivesTheNextFrame) {
    MakePose("Start", 0, {-7, 0, 0});
    MakePose("One", 1, {4, 0, 0}, 0.0f);
    MakeCoordinator();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 4.0f);
    EXPECT_EQ(State(), States::Camera);
    Frame(0.25f);
    EXPECT_EQ(State(), States::Paint);
}

// Via is a waypoint, so reaching x 4 must start the next flight at once: the camera passes the
// point, but `stops` holds only the 8.
TEST_F(CinematicTest, AWaypointChainsFlightsWithoutLeavingTheCameraPhase) {
    MakePose("Start", 0, {0, 0, 0});
    CinematicCamera* via = MakePose("Via", 1, {4, 0, 0}, 1.0f, true);
    via->useSensibility = true;
    via->sensibility = 3.0f;
    MakePose("Stop", 2, {8, 0, 0});
    MakeProbe("Flight", {States::Camera});
    MakeCoordinator();

    bool passedVia = false;
    int frames = 0;
    // The limit of 40 frames, 10 s of flight, turns a flight that never arrives into a failed
    // check instead of an endless loop.
    while (State() != States::Paint && frames++ < 40) {
        Frame(0.25f);
        passedVia = passedVia || std::fabs(camera->transform()->position().x - 4.0f) < 1e-4f;
        if (State() != States::Paint) {
            EXPECT_EQ(State(), States::Camera);
        }
    }
    EXPECT_TRUE(passedVia);
    EXPECT_EQ(stops, (std::vector<float>{8}));
    EXPECT_FLOAT_EQ(camera->sensibility, 3.0f) << "set when the flight to the waypoint began";
    // A stop at the waypoint would show up here as an extra Flight:off and Flight:on pair.
    EXPECT_EQ(journal, (Lines{"Paint:off", "Flight:off", "Flight:on", "Flight:off", "Paint:on"}))
        << "one camera phase for both flights";
}

TEST_F(CinematicTest, AStopReachedInTheEndStateOpensTheFinalView) {
    MakePose("Start", 0, {0, 0, 0});
    MakePose("Object", 1, {4, 0, 0});
    MakePose("Final", 2, {8, 0, 0});
    Coordinator* coordinator = MakeCoordinator();
    MakeProbe("Reactions", {States::EndStatic});
    RunUntil(States::Paint);
    // The switch itself makes the flight's first step, so the frames bring the elapsed time to
    // 0.5, 0.75, 1 and 1.25, and the fifth one arrives.
    coordinator->SwitchToEnd();
    EXPECT_EQ(RunUntil(States::EndStatic), 5) << "elapsed 0.25 at the switch, past 1 after four frames";
    EXPECT_TRUE(log.Contains("Final State"));
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 8.0f);
    EXPECT_EQ(stops, (std::vector<float>{4})) << "no colouring phase after the final flight";
}

TEST_F(CinematicTest, AFlightStartedTwiceRunsOnce) {
    MakePose("Start", 0, {0, 0, 0});
    MakePose("One", 1, {4, 0, 0});
    MakePose("Two", 2, {8, 0, 0});
    MakePose("Three", 3, {12, 0, 0});
    MakeCoordinator();
    Frame(0.25f);
    ASSERT_EQ(CinematicCamera::Current()->gameObject()->name(), "One");
    // The pose is already in flight. A second run would arrive as well and take another pose from
    // the line, leaving "Three" current instead of "Two".
    CinematicCamera::Current()->ForceEnable();
    RunUntil(States::Paint);
    // Extra frames, so that a second arrival would have time to show itself.
    Frames(3, 0.25f);
    EXPECT_EQ(stops, (std::vector<float>{4}));
    ASSERT_NE(CinematicCamera::Current(), nullptr);
    EXPECT_EQ(CinematicCamera::Current()->gameObject()->name(), "Two")
        << "one arrival took one pose from the line";
}

TEST_F(CinematicTest, DestroyingTheCurrentPoseLeavesLaterCameraPhasesStill) {
    MakePose("Start", 0, {0, 0, 0});
    MakePose("One", 1, {4, 0, 0});
    MakePose("Two", 2, {8, 0, 0});
    Coordinator* coordinator = MakeCoordinator();
    RunUntil(States::Paint);
    // Two is the current pose by now, as One was used up on arrival. The frame that follows lets
    // the destruction take effect before the line is checked.
    Object::Destroy(CinematicCamera::Current()->gameObject());
    Frame(0.25f);
    EXPECT_EQ(CinematicCamera::Current(), nullptr);
    EXPECT_EQ(CinematicCamera::Queue().Count(), 0);

    coordinator->SwitchToCamera();
    Frames(10, 0.25f);
    // The camera phase begins with nothing to fly to, so the camera stays at One's x and the phase
    // does not end by itself.
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 4.0f);
    EXPECT_EQ(State(), States::Camera);
}

}  // namespace
