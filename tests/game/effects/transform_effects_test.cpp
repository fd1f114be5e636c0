/*
 * Checks three components that drive a transform from something else: a shadow that follows a
 * target except on locked axes, a fish that swims between random goals, and a billboard that
 * copies a camera's orientation. The sources are moved after the component is active, so a test
 * passes only if the transform is updated during the following frame. Positions and directions are
 * compared per component within a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects_fixture.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "game/effects/camera_facing_billboard.h"
#include "game/effects/shadow_follow.h"
#include "game/effects/test_fish_movement.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using EffectsTesting::Inactive;

namespace {

// Compares the components separately, so a failure shows which axis is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ShadowFollowTest : public EngineTest {};

// The lock is a set of bits: 2 is Y, 5 is X and Z together, and 7 is all three. With 5, x and z
// come from the locked position (1 and 3) and y comes from the target (40).
TEST_F(ShadowFollowTest, LockedAxesKeepTheLockedPositionOthersFollowTheTarget) {
    struct Case {
        int flags;
        Vec3 expected;
    };
    const Vec3 locked{1, 2, 3};
    const Vec3 targetAt{30, 40, 50};
    const Case cases[] = {
        {2, {30, 2, 50}},   // Y, the default: slides under the target at the locked height
        {7, {1, 2, 3}},     // XYZ: stays put
        {0, {30, 40, 50}},  // nothing locked: copies the target
        {5, {1, 40, 3}},    // XZ
    };
    for (const Case& c : cases) {
        // Adds the flags to any failure message, as the same checks run for all the cases.
        SCOPED_TRACE(c.flags);
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({0, 0, 0});
        GameObject* shadowObject = Inactive("Shadow");
        shadowObject->transform()->SetLocalEulerAngles({90, 0, 0});
        auto* shadow = shadowObject->AddComponent<ShadowFollow>();
        shadow->axisLocked = static_cast<ShadowFollow::LockAxis>(c.flags);
        shadow->lockedPosition = locked;
        shadow->target = target->transform();
        shadowObject->SetActive(true);

        target->transform()->SetPosition(targetAt);
        target->transform()->SetEulerAngles({0, 45, 30});  // the shadow never turns with it
        Frame();
        ExpectNear(shadowObject->transform()->position(), c.expected);
        EXPECT_LT(Quat::Angle(shadowObject->transform()->rotation(), Quat::Euler(90, 0, 0)), 0.01f);
        // Destroyed at once, so that no shadow or target from this case is left in the scene for
        // the next one.
        Object::DestroyImmediate(target);
        Object::DestroyImmediate(shadowObject);
    }
}

TEST_F(ShadowFollowTest, WithoutTargetItStaysWhereItIs) {
    GameObject* go = Inactive("Shadow");
    go->transform()->SetPosition({4, 5, 6});
    // Even with all axes locked, a missing target means that the position isn't touched.
    go->AddComponent<ShadowFollow>()->axisLocked = ShadowFollow::LockAxis::XYZ;
    go->SetActive(true);
    Frames(3);
    ExpectNear(go->transform()->position(), {4, 5, 6});
}

class FishTest : public EngineTest {};

// The fish starts 3 units off the plane, while its goals all have z = 0. Its distance from the
// plane may therefore shrink or hold from frame to frame but not grow, and after 600 * 0.05 = 30 s
// it must be almost nothing.
TEST_F(FishTest, WandersInThePlaneAndOnlyEverMovesTowardsZeroOnZ) {
    // A fixed seed makes the random goals, and so the number reached, the same on each run.
    Random::InitState(1234);
    GameObject* go = Inactive("Fish");
    go->transform()->SetPosition({0, 0, 3});
    auto* fish = go->AddComponent<TestFishMovement>();
    fish->speed = 3.0f;
    go->SetActive(true);

    float lastDepth = 3.0f;
    int goals = 0;
    Vec3 goal = fish->newPosition;
    for (int i = 0; i < 600; ++i) {
        Frame(0.05f);
        const Vec3 p = go->transform()->position();
        EXPECT_LE(std::fabs(p.z), lastDepth + 1e-6f);
        lastDepth = std::fabs(p.z);
        EXPECT_EQ(fish->newPosition.z, 0.0f);
        EXPECT_LE(std::fabs(fish->newPosition.x), 5.0f);
        EXPECT_LE(std::fabs(fish->newPosition.y), 5.0f);
        // A goal counts once, when it first differs from the last one noted; z is left out because
        // it stays 0.
        if (fish->newPosition.x != goal.x || fish->newPosition.y != goal.y) {
            ++goals;
            goal = fish->newPosition;
        }
    }
    EXPECT_LT(lastDepth, 1e-3f);
    EXPECT_GT(goals, 3);  // it reaches goals and picks new ones

    // It turns its head (local +y) towards the goal about -z.
    fish->rotateSpeed = 1000.0f;
    // The goal lies straight along +x. With speed at 0 the fish can't reach it and pick another,
    // and the high rotateSpeed lets the turn finish in one frame.
    fish->newPosition = go->transform()->position() + Vec3{4, 0, 0};
    fish->speed = 0.0f;
    Frame(0.05f);
    ExpectNear(go->transform()->up(), {1, 0, 0}, 1e-3f);
}

class BillboardTest : public EngineTest {};

TEST_F(BillboardTest, ShowsTheCameraTheFaceTheCameraLooksAt) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({5, 3, -8});
    // The roll of 10 degrees matters for the up check: a billboard that only aimed its forward
    // axis would stay level and fail.
    cameraObject->transform()->SetEulerAngles({20, -35, 10});
    auto* camera = cameraObject->AddComponent<Camera>();

    GameObject* cloud = Inactive("Cloud");
    cloud->transform()->SetPosition({-2, 6, 4});
    cloud->AddComponent<CameraFacingBillboard>()->m_Camera = camera;
    cloud->SetActive(true);
    Frame();
    // The two forward axes point the same way, not at each other, so the camera sees the side of
    // the cloud that faces its -z.
    ExpectNear(cloud->transform()->forward(), cameraObject->transform()->forward());
    ExpectNear(cloud->transform()->up(), cameraObject->transform()->up());
    ExpectNear(cloud->transform()->position(), {-2, 6, 4});

    // The camera turns: the cloud follows in the same frame's after-updates pass.
    cameraObject->transform()->SetEulerAngles({0, 90, 0});
    Frame();
    // A yaw of 90 degrees turns forward from +z to +x.
    ExpectNear(cloud->transform()->forward(), {1, 0, 0});
}

}  // namespace
