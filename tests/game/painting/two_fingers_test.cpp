// Parts under two fingers, through the real touch manager: each finger's release belongs to its own press.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "painting_fixture.h"

using namespace Engine;
using namespace PaintingTesting;

namespace {

// Plays two fingers by injecting touches and checks that a held part starts to fill when the
// finger that pressed it lifts, whatever the other finger does. The fixture puts a touch manager
// beside the painter, places one part on each side of the scene and picks a colour. Every injected
// begin or end is followed by a frame, which lets the manager deliver it before the test looks at
// idTouch, running() or the number of OnRelease subscribers.
constexpr float kDt = 1.0f / 32.0f;

class TwoFingers : public PaintingTest {
protected:
    void SetUp() override {
        PaintingTest::SetUp();
        MakePainter();
        GameObject* tgo = GameObject::Create("Touch");
        // Kept inactive until range is set, so the manager is already configured when it becomes
        // active.
        tgo->SetActive(false);
        touch = tgo->AddComponent<TouchEventManager>();
        touch->range = TouchEventManager::TouchRange::D3;
        tgo->SetActive(true);
        left = MakePart("Left", {-3, 0, 0});
        right = MakePart("Right", {3, 0, 0});
        Frame(kDt);
        painter->SelectColor("Red");
    }
    Vec2 OnScreen(const PartTouch* part) const {
        const Vec3 p = camera->WorldToScreenPoint(part->transform()->position());
        return {p.x, p.y};
    }

    TouchEventManager* touch = nullptr;
    PartTouch* left = nullptr;
    PartTouch* right = nullptr;
};

TEST_F(TwoFingers, LiftingOneFingerFillsOnlyThePartThatFingerPressed) {
    InputInjector::TouchBegin(0, OnScreen(left));
    Frame(kDt);
    InputInjector::TouchBegin(1, OnScreen(right));
    Frame(kDt);
    EXPECT_EQ(left->idTouch, 0);
    EXPECT_EQ(right->idTouch, 1);

    // The finger that came second lifts first, so a release matched by order of pressing would
    // fill the left part instead.
    InputInjector::TouchEnd(1);
    Frame(kDt);
    EXPECT_TRUE(right->running());
    EXPECT_FALSE(left->running()) << "the other finger is still holding the left part";
    EXPECT_EQ(left->idTouch, 0);

    InputInjector::TouchEnd(0);
    Frame(kDt);
    EXPECT_TRUE(left->running());
    EXPECT_EQ(touch->OnRelease.Count(), 0u);
}

TEST_F(TwoFingers, AFingerRestingOnThePaletteLeavesTheOtherFingersTapsToTheScene) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    GameObject* palette = GameObject::Create("Palette");
    palette->transform()->SetParent(canvasObject->transform(), false);
    auto* rect = palette->AddComponent<RectTransform>();
    rect->sizeDelta = {800, 60};
    rect->anchoredPosition = {0, -270};  // a bar along the bottom edge, (0,0)-(800,60)
    palette->AddComponent<Image>();
    Frame(kDt);

    InputInjector::TouchBegin(0, {400, 30});  // resting on the palette
    Frame(kDt);
    // Finger 0 stays down through both taps, so each press of finger 1 begins while another finger
    // is over the UI.
    for (int tap = 0; tap < 2; ++tap) {
        InputInjector::TouchBegin(1, OnScreen(right));
        Frame(kDt);
        InputInjector::TouchEnd(1);
        Frame(kDt);
    }
    EXPECT_TRUE(right->running()) << "the press of finger 1 is not over the UI";
    EXPECT_FALSE(left->running());
}

TEST_F(TwoFingers, TapsOnAPartThatIsAlreadyHeldLeaveNoSubscriptionBehind) {
    InputInjector::TouchBegin(0, OnScreen(left));
    Frame(kDt);
    // The held press owns this one subscription; the loop below measures against it, hence the
    // assert.
    ASSERT_EQ(touch->OnRelease.Count(), 1u);
    for (int tap = 0; tap < 5; ++tap) {
        InputInjector::TouchBegin(1, OnScreen(left));
        Frame(kDt);
        InputInjector::TouchEnd(1);
        Frame(kDt);
        EXPECT_EQ(touch->OnRelease.Count(), 1u) << "after tap " << tap;
    }
    EXPECT_FALSE(left->running()) << "finger 1's taps did not belong to the tracked press";
    // Lifting the tracked finger both starts the fill and drops the last subscription.
    InputInjector::TouchEnd(0);
    Frame(kDt);
    EXPECT_TRUE(left->running());
    EXPECT_EQ(touch->OnRelease.Count(), 0u);
}

}  // namespace
