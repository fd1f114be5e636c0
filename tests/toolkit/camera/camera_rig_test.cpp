// The toolkit camera rig: limits (wrap, elastic overshoot at two frame rates, the seen rectangle),
// pointer steering independent of the frame rate, and publishers found by name with late binding.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "support/engine_fixture.h"
#include "toolkit/camera/camera_manned.h"
#include "toolkit/camera/delimitor.h"
#include "toolkit/camera/input_routing.h"

using namespace Engine;
using StudioWorbel::Tools::CameraManned;
using StudioWorbel::Tools::Delimitor;
using StudioWorbel::Tools::InputManager;
using StudioWorbel::Tools::InputReceiver;

namespace {

constexpr const char* kOrbitId = "0b170000-0000-4000-8000-000000000001";

class CameraRig : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::RegisterText("resources/GUIDData/Publishers", std::string(R"({"type": "GUIDData",
            "IsDefault": true, "data": {"_data": [{"name": "Orbit", "id": ")") +
                                                                     kOrbitId + R"("}]}})");
        target = GameObject::Create("Target");
        limits = target->AddComponent<Delimitor>();
    }

    // A camera following `target`, enabled as its state machine would (there is no state database here).
    CameraManned* MakeCamera(CameraManned::BoundType bound, CameraManned::InputType input,
                             const std::function<void(CameraManned&)>& configure = {}) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0.0f, 0.0f, -5.0f});
        auto* camera = go->AddComponent<CameraManned>();
        camera->targets.push_back({target, limits});
        camera->boundBy = bound;
        camera->inputType = input;
        if (configure) configure(*camera);
        Frame();
        camera->OnStateEnable("");
        return camera;
    }

    GameObject* target = nullptr;
    Delimitor* limits = nullptr;
};

TEST_F(CameraRig, OrbitLimitsAreMeasuredFromTheBaseAngleAcrossTheBackOfTheCircle) {
    limits->useElasticity = false;
    struct Case {
        float baseYaw, yaw, expectedYaw;
    };
    // Base 170 with 90 either side allows 80..260: 190 (written -170) is inside and must stay put.
    const Case cases[] = {{0, 30, 30},     {0, 120, 90},    {0, -120, 270},  {170, -170, 190},
                          {170, 100, 100}, {170, 300, 260}, {-170, 170, 170}};
    for (const Case& c : cases) {
        target->transform()->SetRotation(Quat::Euler(0.0f, c.baseYaw, 0.0f));
        const Vec3 limited = limits->Limit(Quat::Euler(10.0f, c.yaw, 0.0f)).EulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(limited.y, c.expectedYaw), 0.0f, 1e-3f)
            << "base " << c.baseYaw << ", yaw " << c.yaw << " gave " << limited.y;
        EXPECT_NEAR(limited.x, 10.0f, 1e-3f);
    }
}

TEST_F(CameraRig, ElasticPanOvershootIsPulledBackAtTheSameRateAtTwoFrameRates) {
    limits->bounds = {-1.0f, -1.0f, 2.0f, 2.0f};
    limits->limits = {1.0f, 1.0f, 1.0f, 1.0f};
    float after[2] = {};
    const float frameTimes[2] = {0.02f, 0.04f};
    for (int run = 0; run < 2; ++run) {
        CameraManned* camera =
            MakeCamera(CameraManned::BoundType::Translation, CameraManned::InputType::Data);
        camera->translationValues = {5.0f, 0.5f};  // beyond the overshoot too: held at its edge first
        const int frames = static_cast<int>(1.0f / frameTimes[run] + 0.5f);
        Frames(frames, frameTimes[run]);
        after[run] = camera->translationValues.x;
        EXPECT_NEAR(camera->translationValues.y, 0.5f, 1e-5f);  // inside the bounds: untouched
        Object::Destroy(camera->gameObject());
        Frame();
    }
    // 0.4 % of the 1.0 overshoot per 0.02 s frame (0.8 % per 0.04 s frame) for one second.
    const float expected = 1.0f + 1.0f * std::pow(1.0f - 0.2f * 0.02f, 50.0f);
    EXPECT_NEAR(after[0], expected, 2e-3f);
    EXPECT_NEAR(after[1], after[0], 2e-3f);
    EXPECT_GT(after[0], 1.5f);  // soft: still well beyond the bounds after a second
}

TEST_F(CameraRig, ElasticOrbitGivesWayAndPullsBackWhileAHardOneStops) {
    limits->right = 30.0f;
    CameraManned* camera = MakeCamera(CameraManned::BoundType::Rotation, CameraManned::InputType::Data);
    camera->rotationValues = {50.0f, 0.0f};
    Frames(50, 0.02f);
    EXPECT_GT(camera->rotationValues.x, 30.0f);
    EXPECT_NEAR(camera->rotationValues.x, 30.0f + 20.0f * std::pow(1.0f - 0.004f, 50.0f), 0.05f);

    limits->useElasticity = false;
    camera->rotationValues = {50.0f, 0.0f};
    Frame();
    EXPECT_NEAR(camera->rotationValues.x, 30.0f, 1e-3f);
    // The orbit point: the camera moves onto the circle of `distance` around the target.
    Frames(100, 0.02f);
    EXPECT_NEAR(Vec3::Distance(camera->transform()->position(), target->transform()->position()),
                camera->distance, 1e-2f);
}

TEST_F(CameraRig, SeenRectangleIsKeptInsideTheBoundsOrCentredWhenWider) {
    limits->useElasticity = false;
    limits->bounds = {-5.0f, -3.0f, 10.0f, 6.0f};
    // Narrower: the centre stays where the whole rectangle fits.
    EXPECT_EQ(limits->Limit(Rect(3.0f, -1.0f, 4.0f, 2.0f)), (Vec2{3.0f, 0.0f}));
    EXPECT_EQ(limits->Limit(Rect(-8.0f, -4.0f, 4.0f, 2.0f)), (Vec2{-3.0f, -2.0f}));
    // Wider than the bounds without elasticity: centred at 0 on that axis.
    EXPECT_EQ(limits->Limit(Rect(2.0f, -1.0f, 12.0f, 2.0f)), (Vec2{0.0f, 0.0f}));
}

TEST_F(CameraRig, APixelDragTurnsTheCameraAsFarAtThirtyAsAtSixtyFramesPerSecond) {
    float turned[2] = {};
    for (int run = 0; run < 2; ++run) {
        CameraManned* camera =
            MakeCamera(CameraManned::BoundType::Rotation, CameraManned::InputType::Pointer);
        const float dt = run == 0 ? 1.0f / 30.0f : 1.0f / 60.0f;
        const float step = run == 0 ? 30.0f : 15.0f;
        const float start = camera->rotationValues.x;
        float x = 400.0f;
        InputInjector::TouchBegin(0, {x, 300.0f});
        Frame(dt);
        x += 30.0f;  // beyond the dead zone: the drag takes control
        InputInjector::TouchMove(0, {x, 300.0f});
        Frame(dt);
        while (x < 640.0f - 0.5f) {
            x += step;
            InputInjector::TouchMove(0, {x, 300.0f});
            Frame(dt);
        }
        InputInjector::TouchEnd(0);
        Frames(2, dt);
        EXPECT_FALSE(camera->controlled);
        turned[run] = Mathf::DeltaAngle(start, camera->rotationValues.x);
        Object::Destroy(camera->gameObject());
        Frame(dt);
    }
    // 210 px after the taking-over step, at 0.02 degrees per pixel per unit of distance (5).
    EXPECT_NEAR(turned[0], -21.0f, 1e-3f);
    EXPECT_NEAR(turned[1], turned[0], 1e-3f);
}

TEST_F(CameraRig, AReceiverWaitsOnceForItsPublisherAndIsConnectedWhenItAppears) {
    CameraManned* follower = MakeCamera(CameraManned::BoundType::Rotation, CameraManned::InputType::Data,
                                        [](CameraManned& c) { c.targetToReceiveFrom.value = kOrbitId; });
    Frames(20);
    auto manager = InputManager::Instance();
    EXPECT_TRUE(manager->IsWaiting(follower));
    EXPECT_EQ(manager->onNewRegister.Count(), 1u);  // asked every frame, waits once

    CameraManned* leader = MakeCamera(CameraManned::BoundType::Rotation, CameraManned::InputType::Data,
                                      [](CameraManned& c) { c.inputGiverType.value = kOrbitId; });
    EXPECT_EQ(manager->Giver("Orbit"), leader);
    EXPECT_FALSE(manager->IsWaiting(follower));
    EXPECT_EQ(manager->onNewRegister.Count(), 0u);
    ASSERT_EQ(leader->Receivers().size(), 1u);
    EXPECT_EQ(leader->Receivers()[0], static_cast<InputReceiver*>(follower));

    leader->rotationValues = {42.0f, 7.0f};
    Frame();
    EXPECT_NEAR(follower->inputAxis.x, leader->rotationValues.x, 1e-3f);

    // A second publisher under a live name is ignored; once the first is gone it takes the name.
    CameraManned* other = MakeCamera(CameraManned::BoundType::Rotation, CameraManned::InputType::Data,
                                     [](CameraManned& c) { c.inputGiverType.value = kOrbitId; });
    manager->Register(static_cast<StudioWorbel::Tools::InputGiver*>(other));
    EXPECT_EQ(manager->Giver("Orbit"), leader);
    Object::Destroy(leader->gameObject());
    Frame();
    manager->Register(static_cast<StudioWorbel::Tools::InputGiver*>(other));
    EXPECT_EQ(manager->Giver("Orbit"), other);
}

TEST_F(CameraRig, ResetZeroesOnceAndATargetChangeReseeds) {
    GameObject* second = GameObject::Create("Second");
    second->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    CameraManned* camera = MakeCamera(CameraManned::BoundType::Translation, CameraManned::InputType::Data);
    camera->targets.push_back({second, {}});
    limits->useElasticity = false;
    limits->bounds = {-100.0f, -100.0f, 200.0f, 200.0f};
    camera->translationValues = {2.0f, 1.0f};
    camera->ResetCamera();
    Frame();
    EXPECT_EQ(camera->translationValues, (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(camera->reset);
    camera->translationValues = {2.0f, 1.0f};
    Frame();
    EXPECT_EQ(camera->translationValues, (Vec2{2.0f, 1.0f}));

    camera->selectedIndex = 7;  // clamped to the last entry, which re-seeds and zeroes the pan
    Frame();
    EXPECT_EQ(camera->selectedIndex, 1);
    EXPECT_EQ(camera->translationValues, (Vec2{0.0f, 0.0f}));
    camera->Focus(second->transform());
    EXPECT_GT(camera->translationValues.x, 0.0f);

    // An orbiting rig has no pan to move: Focus leaves it alone.
    CameraManned* orbit = MakeCamera(CameraManned::BoundType::Rotation, CameraManned::InputType::Data);
    const Vec2 pan = orbit->translationValues;
    orbit->Focus(second->transform());
    EXPECT_EQ(orbit->translationValues, pan);
}

}  // namespace
