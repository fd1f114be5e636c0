// Press delivery: real ray casts from the main camera into colliders, UI blocking, bubbling, the passes.
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics2d.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "touch_fixture.h"

using namespace Engine;
using namespace TouchTesting;

namespace {

class TouchPress : public TouchTest {
protected:
    // The presses journaled since the last call.
    std::vector<std::string> TakePresses() {
        std::vector<std::string> out;
        // Release and drag lines are dropped here and cleared with the rest, so each check sees
        // only the taps made since the previous one.
        for (const std::string& line : journal)
            if (line.ends_with(":press")) out.push_back(line);
        journal.clear();
        return out;
    }
    using Lines = std::vector<std::string>;
};

// Hit points come from floating-point ray casts, so they are compared within a small tolerance.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TouchPress, AFingerPressReachesTheNearestTouchableSubscribedBeforeItsPress) {
    // Far is created first, so Near can only win by distance and not by creation order.
    TouchProbe* far = Probe("Far", {0, 0, 5});
    TouchProbe* near = Probe("Near", {0, 0, 0});
    Start();

    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    ASSERT_EQ(journal, Lines{"Near:press"});
    const PointerData& pe = near->presses[0];
    EXPECT_EQ(pe.type, PointerData::TypeEvent::Press);
    EXPECT_EQ(pe.idPointer, 0);
    EXPECT_EQ(pe.pointerPos, Vec2(400, 300));
    // The unit box at the origin reaches from -0.5 to 0.5, and the ray comes from z = -10, so it
    // enters at -0.5 with the normal facing back to the camera.
    ExpectNear(pe.hitPosition, {0, 0, -0.5f});
    ExpectNear(pe.hitNormal, {0, 0, -1});
    ExpectNear(pe.ray.direction, {0, 0, 1});
    EXPECT_EQ(near->subscribedAtPress, 1) << "subscribed to OnRelease before OnPress";
    EXPECT_EQ(manager->OnDrag.Count(), 1u);

    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_EQ(journal, (Lines{"Near:press", "Near:release"}));
    EXPECT_TRUE(far->presses.empty());
    EXPECT_TRUE(far->releases.empty());
}

TEST_F(TouchPress, MultipleTouchPressesEveryHitInDistanceOrderSharingOneRecord) {
    manager->multipleTouch = true;
    TouchProbe* far = Probe("Far", {0, 0, 5});
    TouchProbe* near = Probe("Near", {0, 0, 0});
    Start();
    Tap();
    EXPECT_EQ(TakePresses(), (Lines{"Near:press", "Far:press"}));
    // Only the addresses are compared. The values are checked on the probes' own copies, because
    // the shared record is rewritten between deliveries.
    EXPECT_EQ(near->pressRecords[0], far->pressRecords[0]);
    ExpectNear(near->presses[0].hitPosition, {0, 0, -0.5f});
    ExpectNear(far->presses[0].hitPosition, {0, 0, 4.5f});  // overwritten for each delivery
}

TEST_F(TouchPress, DisabledTouchablesTriggersAndBubblingDecideWhoTakesThePress) {
    TouchProbe* near = Probe("Near", {0, 0, 0});
    Probe("Far", {0, 0, 5});
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({3, 0, 0});  // off the ray
    parent->AddComponent<TouchProbe>()->journal = &journal;
    GameObject* child = GameObject::Create("Child");  // a collider, no touchable
    child->transform()->SetParent(parent->transform(), false);
    // This sets the world position, which undoes the parent's offset and puts the child back on
    // the ray. Its front face at z = -2.5 is hit before Near's at -0.5.
    child->transform()->SetPosition({0, 0, -2});
    child->AddComponent<BoxCollider>();
    Start();

    // The child is the nearest hit throughout, so each tap below also shows what happens to a
    // press that its first collider cannot take.
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Near:press"}) << "an object without touchables does not take it";

    manager->bubbleTouch = true;
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Parent:press"}) << "the child's press climbs to its parent";

    parent->GetComponent<TouchProbe>()->active = false;  // a climb past the root: the next hit
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Near:press"});

    // With bubbling off the child passes the press on, and with Near disabled the third hit takes
    // it.
    manager->bubbleTouch = false;
    near->active = false;
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Far:press"}) << "a disabled touchable is skipped";

    near->active = true;
    // Near is enabled again, so only its trigger flag can explain why the press goes on to Far.
    near->GetComponent<BoxCollider>()->isTrigger = true;
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Far:press"}) << "triggers take no presses by default";
    manager->triggerTouchable = true;
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Near:press"});
}

TEST_F(TouchPress, APressOverAUIImageIsNotDeliveredToTheScene) {
    Probe("Behind", {0, 0, 0});
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvasObject->transform(), false);
    panel->AddComponent<RectTransform>()->sizeDelta = {200, 200};  // (300,200)-(500,400)
    Image* image = panel->AddComponent<Image>();
    Start();

    Tap();
    // Repeats the check with a mouse click, since the panel must block both kinds of pointer.
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_TRUE(TakePresses().empty());
    EXPECT_NE(EventSystem::Current(), nullptr) << "the manager adds a UI event system when there is none";

    // The image stays visible but stops catching rays, so the same tap now reaches the box behind
    // it.
    image->raycastTarget = false;
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Behind:press"});
}

TEST_F(TouchPress, WithoutAMainCameraAPressIsSkippedAndReleasesStillArrive) {
    Probe("Box", {0, 0, 0});
    int releases = 0;
    int key = 0;
    // The address of key serves as the subscriber's identity. A listener separate from the probes
    // is needed because without a press no probe subscribes.
    manager->OnRelease.Add(&key, [&releases](const PointerData&) { ++releases; });
    cameraObject->SetActive(false);
    Start();

    Tap();
    EXPECT_TRUE(TakePresses().empty());
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no main camera"));

    cameraObject->SetActive(true);
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Box:press"});
}

TEST_F(TouchPress, ATouchableFailingOnPressIsLoggedAndTheManagerGoesOn) {
    TouchProbe* box = Probe("Box", {0, 0, 0});
    box->throwOnPress = true;
    Start();
    Tap();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "press failed"));
    EXPECT_TRUE(manager->started());
    box->throwOnPress = false;
    Tap();
    // The probe journals before it throws, so the failed press left a line as well and the journal
    // holds two.
    EXPECT_EQ(TakePresses(), (Lines{"Box:press", "Box:press"}));
}

TEST_F(TouchPress, AbortEndsTheTaskAndLaunchStartsAnotherWithItsBackFaceSetting) {
    // A quad turned away from the camera: only its back faces the ray.
    GameObject* quad = GameObject::Create("Quad");
    // The fixture's camera looks along +Z, and this half turn makes the quad face the same way, so
    // the ray meets its back.
    quad->transform()->SetEulerAngles({0, 180, 0});
    quad->AddComponent<MeshCollider>()->SetSharedMesh(Primitives::Quad());
    quad->AddComponent<TouchProbe>()->journal = &journal;
    Start();
    EXPECT_TRUE(manager->started());
    EXPECT_FALSE(Physics::queriesHitBackfaces);
    Tap();
    EXPECT_TRUE(TakePresses().empty());

    manager->Abort();
    // The check waits a frame after Abort, which gives the task its chance to end.
    Frame();
    EXPECT_FALSE(manager->started());
    // A press made while no task runs must go unseen, so the query stays false even with the
    // finger down.
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    EXPECT_FALSE(manager->IsInputDown());
    InputInjector::TouchEnd(0);
    Frame();

    // Set before Launch, which applies it to the physics-wide flag checked below.
    manager->backFace = true;
    manager->Launch();
    manager->Launch();  // a second call while running does nothing
    EXPECT_TRUE(Physics::queriesHitBackfaces);
    Tap();
    // A second task would have journaled the same press twice.
    EXPECT_EQ(TakePresses(), Lines{"Quad:press"}) << "one task, one delivery";
}

TEST_F(TouchPress, ADestroyedManagerLeavesItsTaskQuietlyAndANewOneTakesOver) {
    Probe("Box", {0, 0, 0});
    Start();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    // The manager goes while the finger is still down, so the release that follows has no manager
    // to deliver it.
    Object::Destroy(managerObject);
    InputInjector::TouchEnd(0);
    Frames(3);
    // Drops the press taken by the first manager, so the check below counts only the new one's.
    journal.clear();

    // This object is active from creation, unlike the fixture's, so no call to Start is needed.
    GameObject::Create("Touch 2")->AddComponent<TouchEventManager>()->range =
        TouchEventManager::TouchRange::D3;
    Tap();
    EXPECT_EQ(TakePresses(), Lines{"Box:press"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TouchPress, TheTwoDPassTestsThePointUnderAnOrthographicCamera) {
    camera->orthographic = true;
    manager->range = TouchEventManager::TouchRange::D2;
    GameObject* sprite = GameObject::Create("Sprite");
    sprite->transform()->SetPosition({1, 1, 0});
    sprite->AddComponent<BoxCollider2D>();
    TouchProbe* probe = sprite->AddComponent<TouchProbe>();
    probe->journal = &journal;
    // It has no 2D collider, so the first tap misses it although it lies under the same screen
    // point.
    Probe("Box", {1, 1, 2});  // 3D only, behind the sprite
    Start();

    // Orthographic size 5 over 600 px: 60 px per unit, so (1, 1) is at (460, 360).
    Tap({460, 360});
    ASSERT_EQ(TakePresses(), Lines{"Sprite:press"});
    ExpectNear(probe->presses[0].hitPosition, {1, 1, 0});

    // Changed while the task is running, so the new range has to apply without another launch.
    manager->range = TouchEventManager::TouchRange::D2_D3;
    Tap({460, 360});
    EXPECT_EQ(TakePresses(), (Lines{"Sprite:press", "Box:press"})) << "the 3D pass runs after a 2D taker";
}

}  // namespace
