// The free camera: drag gain, axis steering, limits, following, and its small companions.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "game/camera/button_camera.h"
#include "game/camera/camera_chaser.h"
#include "game/camera/delimitor.h"
#include "level_fixture.h"

using namespace Engine;
using namespace LevelTesting;
using StudioWorbel::WorbelColors::ButtonCamera;
using StudioWorbel::WorbelColors::CameraChaser;
using StudioWorbel::WorbelColors::Delimitor;
using Type = StudioWorbel::WorbelColors::PointerData::TypeEvent;

namespace {

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The final view: the free camera at (0, 0, -5) orbits the coordinator's target at the origin.
class FreeCameraTest : public LevelTest {
protected:
    // The coordinator receives the centre as its target, and the camera takes it over on entering
    // the final view. The frame must run first, so that the objects are registered before a test
    // changes the state.
    void SetUp() override {
        LevelTest::SetUp();
        center = GameObject::Create("Center");
        camera = MakeCamera({0, 0, -5});
        MakeCoordinator(center->transform());
        Frame();  // registrations, then the camera phase
    }
    // Jumps straight to the final state without flying there, so the camera keeps the pose it has.
    void EnterFinalView() { Mode().ChangeState(States::EndStatic); }

    GameObject* center = nullptr;
    CameraManned* camera = nullptr;
};

// The expected yaws show the gain: -0.1 degrees per pixel at distance 5 with speedDistance, a
// fifth of that without it, and the opposite sign when the axis is reversed.
struct DragCase {
    bool reverseAxis;
    bool speedDistance;
    float yaw;  // after a drag of 100 px to the right
};

TEST_F(FreeCameraTest, ADragTurnsTheYawByTheGainAndCancelsThePressUnderTheFinger) {
    const DragCase cases[] = {{false, true, -10.0f}, {true, true, 10.0f}, {false, false, -2.0f}};
    center->AddComponent<BoxCollider>();
    auto* pressed = center->AddComponent<ReleaseProbe>();
    MakeTouchManager();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "reverse " << c.reverseAxis << ", speedDistance " << c.speedDistance);
        // Leaving the final view switches the free camera off, and entering it again reads the
        // pose afresh. Without this, the yaw of one case would carry over into the next.
        Mode().ChangeState(States::Camera);
        camera->transform()->SetPositionAndRotation({0, 0, -5}, Quat::Identity);
        camera->reverseAxis = c.reverseAxis;
        camera->speedDistance = c.speedDistance;
        EnterFinalView();
        ASSERT_TRUE(camera->enabled());
        EXPECT_FLOAT_EQ(camera->distance, 5.0f) << "taken from the pose the camera is in";
        pressed->releases.clear();

        // The touch is at the middle of the screen, over the box collider, so the object under the
        // finger receives a press before the drag begins.
        InputInjector::TouchBegin(0, {400, 300});
        Frame();
        EXPECT_EQ(pressed->presses, 1);
        InputInjector::TouchMove(0, {430, 300});  // the drag takes control here
        Frame();
        EXPECT_TRUE(camera->controlled);
        EXPECT_EQ(pressed->releases, (std::vector<Type>{Type::Cancel})) << "the press is dropped";
        // Only movement after control is taken counts: 530 - 430 = 100 px gives 10 degrees. The
        // first 30 px turn nothing, or the yaw would be 13.
        InputInjector::TouchMove(0, {530, 300});
        Frame();
        EXPECT_NEAR(camera->x, c.yaw, 1e-4f);
        EXPECT_NEAR(camera->y, 0.0f, 1e-4f);
        InputInjector::TouchEnd(0);
        Frame();
        EXPECT_FALSE(camera->controlled) << "the release ends the drag";
        pressed->presses = 0;
    }
}

// The same half-second swipe is replayed at two frame rates. A frame moves 10 px at 30 fps and 5
// px at 60, so control can only be won by travel adding up over several frames.
TEST_F(FreeCameraTest, ASlowSwipeTurnsTheCameraWhateverTheFrameRate) {
    center->AddComponent<BoxCollider>();
    auto* pressed = center->AddComponent<ReleaseProbe>();
    MakeTouchManager();
    for (float fps : {30.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        Mode().ChangeState(States::Camera);
        camera->transform()->SetPositionAndRotation({0, 0, -5}, Quat::Identity);
        EnterFinalView();
        pressed->releases.clear();
        const float dt = 1.0f / fps;
        InputInjector::TouchBegin(0, {400, 300});
        Frame(dt);
        // 300 px/s to the right: at most 10 px a frame, never beyond the dead zone in one frame.
        for (float t = dt; t <= 0.5f; t += dt) {
            InputInjector::TouchMove(0, {400.0f + 300.0f * t, 300});
            Frame(dt);
        }
        EXPECT_TRUE(camera->controlled);
        // A loose bound, because the frame in which the drag takes control, and so the yaw,
        // differs with the frame rate.
        EXPECT_LT(camera->x, -1.0f) << "the swipe turned the camera";
        InputInjector::TouchEnd(0);
        Frame(dt);
        EXPECT_EQ(pressed->releases, (std::vector<Type>{Type::Cancel}))
            << "the part under the finger is cancelled, not tapped";
    }
}

TEST_F(FreeCameraTest, TheDraggingFingerSteersWhileAnotherRestsAndLifts) {
    MakeTouchManager();
    EnterFinalView();
    InputInjector::TouchBegin(0, {100, 50});  // resting, on the palette say
    Frame();
    // The second finger is the one that moves, so the camera must follow pointer 1 although finger
    // 0 was down first.
    InputInjector::TouchBegin(1, {400, 300});
    Frame();
    InputInjector::TouchMove(1, {430, 300});
    Frame();
    ASSERT_TRUE(camera->controlled);
    EXPECT_EQ(camera->pointer, 1);
    InputInjector::TouchMove(1, {530, 300});
    Frame();
    EXPECT_NEAR(camera->x, -10.0f, 1e-4f) << "100 px of finger 1 at the default gain";
    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_TRUE(camera->controlled) << "the resting finger's release does not end the drag";
    InputInjector::TouchEnd(1);
    Frame();
    EXPECT_FALSE(camera->controlled);
}

// The input is set once and stays in force for each following frame until it is replaced.
TEST_F(FreeCameraTest, LimitsAreWrittenBackSoAxisInputDoesNotPileUpAndFastFollowLandsOnTheOrbit) {
    center->AddComponent<Delimitor>();
    camera->type = CameraManned::InputType::Data;
    // The follow factor is 100 x 0.02 = 2. Anything above 1 has to land exactly on the orbit in
    // one frame, not overshoot it, which lets the pose be checked right away.
    camera->speedTranslation = 100.0f;  // x 0.02 s > 1
    camera->speedRotation = 100.0f;
    EnterFinalView();

    camera->InputAxis({100, 0, 0});  // +10 degrees a frame
    // Fifteen frames ask for 150 degrees. If the limited 90 were not written back, one frame of
    // -10 would leave 140, still pinned at 90, instead of 80.
    Frames(15);
    EXPECT_NEAR(camera->x, 90.0f, 1e-3f);
    camera->InputAxis({-100, 0, 0});
    Frame();
    EXPECT_NEAR(camera->x, 80.0f, 1e-3f) << "back from the limit at once";
    ExpectNear(camera->transform()->position(), Quat::Euler(0, 80, 0) * Vec3{0, 0, -5});
    EXPECT_TRUE(Approximately(camera->transform()->rotation(), Quat::Euler(0, 80, 0)));

    camera->InputAxis({0, -100, 0});  // pitch rises
    // Again 150 degrees are asked for, and the pitch stops at its upper limit of 75.
    Frames(15);
    EXPECT_NEAR(camera->y, 75.0f, 1e-3f);
}

// Leaving the final view clears the target but not the camera's role: it is still the one that
// MainCamera() returns.
TEST_F(FreeCameraTest, OutsideItsStatesTheCameraIsOffAndForgetsItsTarget) {
    EnterFinalView();
    EXPECT_EQ(camera->target.Get(), center->transform());
    Mode().ChangeState(States::Camera);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(camera->target.Get(), nullptr);
    EXPECT_EQ(CameraManned::MainCamera(), camera);
}

struct LimitCase {
    const char* name;
    Vec3 base;  // globalRotation, Euler degrees
    // `around` lifts the yaw limit and keeps the pitch limit; `circular` lifts both.
    bool around, circular;
    Vec3 asked;     // pitch, yaw, roll
    Vec3 expected;  // pitch, yaw of the limited rotation (roll is dropped)
};

// The arcs are measured from the base: pitch from -40 to +75, yaw 90 to either side. With base yaw
// 170, an asked -170 is the same as 190, only 20 away, and stays; -60 is the same as 300, 130
// away, and is cut to 170 + 90 = 260.
TEST(DelimitorTest, LimitKeepsPitchAndYawWithinTheirArcsAroundTheBase) {
    const LimitCase cases[] = {
        {"pitch above", {0, 0, 0}, false, false, {80, 0, 0}, {75, 0, 0}},
        {"pitch below", {0, 0, 0}, false, false, {-50, 0, 0}, {-40, 0, 0}},
        {"yaw right", {0, 0, 0}, false, false, {0, 120, 0}, {0, 90, 0}},
        {"yaw left", {0, 0, 0}, false, false, {0, -120, 0}, {0, -90, 0}},
        {"inside, roll dropped", {0, 0, 0}, false, false, {10, 30, 25}, {10, 30, 0}},
        {"around frees the yaw", {0, 0, 0}, true, false, {80, 150, 0}, {75, 150, 0}},
        {"circular frees both", {0, 0, 0}, false, true, {80, 150, 0}, {80, 150, 0}},
        {"arc across the back", {0, 170, 0}, false, false, {0, -170, 0}, {0, 190, 0}},
        {"beyond the back arc", {0, 170, 0}, false, false, {0, -60, 0}, {0, 260, 0}},
        {"base pitch", {20, 0, 0}, false, false, {-30, 0, 0}, {-20, 0, 0}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row, so no flag or base rotation carries over.
        Delimitor limits;
        limits.globalRotation = Quat::Euler(c.base);
        limits.around = c.around;
        limits.circular = c.circular;
        const Quat limited = limits.Limit(Quat::Euler(c.asked));
        // Rotations are compared, not angles, so 190 and -170 degrees count as equal; the Euler
        // angles are printed only to explain a failure.
        EXPECT_TRUE(Approximately(limited, Quat::Euler(c.expected), 1e-5f))
            << "got " << limited.EulerAngles().x << ", " << limited.EulerAngles().y << ", "
            << limited.EulerAngles().z;
    }
}

// The test against 180 looks at whole degrees: 180.5 counts as 180 and stays, while 181 becomes
// 181 - 360 = -179.
TEST(DelimitorTest, ClampAngleUsesTheIntegerPart) {
    EXPECT_FLOAT_EQ(Delimitor::ClampAngle(180.5f), 180.5f);
    EXPECT_FLOAT_EQ(Delimitor::ClampAngle(181.0f), -179.0f);
    EXPECT_FLOAT_EQ(Delimitor::ClampAngle(-181.0f), 179.0f);
    EXPECT_FLOAT_EQ(Delimitor::ClampAngle(90.0f), 90.0f);
    // A full turn comes off first: 400 becomes 40, which lies between 10 and 90 although the
    // larger limit is passed first. In the next call -400 becomes -40 and is cut to -10.
    EXPECT_FLOAT_EQ(CameraManned::ClampAngle(400.0f, 90.0f, 10.0f), 40.0f);
    EXPECT_FLOAT_EQ(CameraManned::ClampAngle(-400.0f, -10.0f, 10.0f), -10.0f);
}

TEST_F(FreeCameraTest, ButtonsSendAndResetTheAxisAndSayWhenTheyHaveNoCamera) {
    auto* button = GameObject::Create("Right")->AddComponent<ButtonCamera>();
    button->axisToSend = {1, 0, 0};
    button->SendAxis();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Camera reference doesn't exist !"));
    button->refCam = camera;
    button->SendAxis();
    ExpectNear(camera->inputAxis, {1, 0, 0});
    button->ResetAxis();
    ExpectNear(camera->inputAxis, {0, 0, 0});
}

// The chaser sits offsetZ along the camera's forward axis: -5 + 2 = -3 at first, then 2 along x
// once the camera has turned by 90 degrees.
TEST_F(FreeCameraTest, TheChaserStaysInFrontOfTheMainCameraAndFindsANewOne) {
    auto* chaser = GameObject::Create("Chaser")->AddComponent<CameraChaser>();
    chaser->offsetZ = 2.0f;
    Frame();
    ExpectNear(chaser->transform()->position(), {0, 0, -3});
    camera->transform()->SetRotation(Quat::Euler(0, 90, 0));
    Frame();
    ExpectNear(chaser->transform()->position(), {2, 0, -5});
    EXPECT_TRUE(Approximately(chaser->transform()->rotation(), Quat::Euler(0, 90, 0)));

    Object::Destroy(camera->gameObject());
    // A frame with no main camera at all, so the chaser has to get by without one before the
    // second camera exists.
    Frame();
    GameObject* next = GameObject::Create("Second Camera");
    next->SetTag("MainCamera");
    next->transform()->SetPosition({10, 0, 0});
    // A plain Camera with the MainCamera tag is enough for the chaser; it does not need a
    // CameraManned.
    next->AddComponent<Camera>();
    Frame();  // the chaser takes the new camera, and stays put this frame
    ExpectNear(chaser->transform()->position(), {2, 0, -5});
    Frame();
    ExpectNear(chaser->transform()->position(), {10, 0, 2});
}

}  // namespace
