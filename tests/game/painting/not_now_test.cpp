// Taps on colourable objects that cannot be painted now (waiting their turn, finished) answer "not now"
// with a wiggle, through the real touch manager; taps that paint, swipes and other phases do not.
#include <gtest/gtest.h>

#include "../camera/level_fixture.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/sequence/not_now_answer.h"
#include "game/sequence/object_color.h"

using namespace Engine;
using namespace LevelTesting;
using namespace StudioWorbel::WorbelColors;

namespace {

constexpr float kDt = 1.0f / 30.0f;

// The two objects differ in position and activation id, so id 0 is current first and id 1 has to
// wait. Tests send real touches through the injector and read the result from the answer
// component, which sits on the touch manager's object.
class NotNowTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        GameObject* painterObject = GameObject::Create("Painter");
        // Kept inactive until the colour list is filled, so activation finds both entries in
        // place. SelectColor in the last step of the setup picks "Red" by its name in this list.
        painterObject->SetActive(false);
        auto* painter = painterObject->AddComponent<Painter>();
        painter->bColor = "White";
        painter->enumeration = {{Rgba::White, "White"}, {Rgba{1, 0, 0, 1}, "Red"}};
        painterObject->SetActive(true);
        touch = MakeTouchManager();
        answer = touch->gameObject()->AddComponent<NotNowAnswer>();
        MakeCoordinator();
        first = MakeObject("First", 0, {-3, 0, 0});
        second = MakeObject("Second", 1, {3, 0, 0});
        Frame(kDt);
        Coordinator::Instance()->SwitchToPainting();
        Painter::Instance()->SelectColor("Red");
        Frame(kDt);
    }

    // A colourable object whose one part is a 2 x 2 quad facing the camera, offset from the object's pivot.
    ObjectColor* MakeObject(const std::string& name, int id, Vec3 position) {
        GameObject* go = GameObject::Create(name);
        // Activated only once the part, its collider and its touch component are attached, so the
        // object wakes with its hierarchy complete.
        go->SetActive(false);
        go->transform()->SetPosition(position);
        auto* object = go->AddComponent<ObjectColor>();
        object->idActivation = id;
        GameObject* part = GameObject::Create(name + "Part");
        part->transform()->SetParent(go->transform(), false);
        // The offset matters: a part centred on the pivot would keep its position when the object
        // turns, and the wiggle test could not see it move. With the pivot at x = -3, the part is
        // centred at -2.5 and spans -3.5 to -1.5.
        part->transform()->SetLocalPosition({0.5f, 0, 0});
        part->transform()->SetLocalScale({2, 2, 1});
        part->AddComponent<MeshFilter>()->sharedMesh = Primitives::Quad();
        part->AddComponent<MeshRenderer>();
        part->AddComponent<BoxCollider>()->size = {1, 1, 0.1f};
        part->AddComponent<PartTouch>();
        go->SetActive(true);
        return object;
    }

    Vec2 OnScreen(const ObjectColor* object) const {
        // Aims at the centre of the first part, not at the object's pivot. The object must have at
        // least one part.
        const Vec3 p = camera->WorldToScreenPoint(object->touches()[0]->transform()->position());
        return {p.x, p.y};
    }
    void Tap(Vec2 at) {
        // Press and lift each get their own frame, so they are processed as two separate events.
        InputInjector::TouchBegin(0, at);
        Frame(kDt);
        InputInjector::TouchEnd(0);
        Frame(kDt);
    }
    static Transform* PartOf(const ObjectColor* object) { return object->touches()[0]->transform(); }

    Camera* camera = nullptr;
    TouchEventManager* touch = nullptr;
    NotNowAnswer* answer = nullptr;
    ObjectColor* first = nullptr;
    ObjectColor* second = nullptr;
};

TEST_F(NotNowTest, WaitingAndFinishedObjectsAnswerATapAndTheCurrentOneIsPainted) {
    ASSERT_EQ(State(), States::Paint);
    ASSERT_EQ(ObjectColor::Current(), first);

    Tap(OnScreen(second));
    EXPECT_EQ(answer->answered(), 1) << "the second object waits its turn";
    EXPECT_EQ(answer->wiggling(), second);

    Tap(OnScreen(first));
    // The count is cumulative, so an unchanged 1 means this tap added no answer.
    EXPECT_EQ(answer->answered(), 1) << "the current object's part took the tap";
    EXPECT_TRUE(first->touches()[0]->running());

    // About 1.3 seconds for the painting and the second object's wiggle to run before the object
    // is finished.
    for (int i = 0; i < 40; ++i) Frame(kDt);
    first->Finish();
    Coordinator::Instance()->SwitchToPainting();
    ASSERT_EQ(ObjectColor::Current(), second);
    // The rest pose is read before the tap, since the wiggle moves the part itself.
    const Vec3 restPosition = PartOf(first)->localPosition();
    const Quat restRotation = PartOf(first)->localRotation();

    Tap(OnScreen(first));
    EXPECT_EQ(answer->answered(), 2) << "a finished object has no colliders left, yet it answers";
    EXPECT_EQ(answer->wiggling(), first);
    Frame(kDt);
    EXPECT_FALSE(PartOf(first)->localPosition() == restPosition) << "the object turns about its pivot";

    // One second is enough for the wiggle to end.
    for (int i = 0; i < 30; ++i) Frame(kDt);
    EXPECT_EQ(answer->wiggling(), nullptr);
    EXPECT_TRUE(PartOf(first)->localPosition() == restPosition);
    EXPECT_TRUE(PartOf(first)->localRotation() == restRotation) << "the wiggle puts the object back exactly";
}

TEST_F(NotNowTest, ASwipeAnEmptySpotOrAnotherPhaseStaysSilent) {
    InputInjector::TouchBegin(0, OnScreen(second));
    Frame(kDt);
    // Comes between press and lift, so the lift that follows no longer counts as a tap.
    touch->ReleaseAll();  // what the free camera does when the finger starts a drag
    InputInjector::TouchEnd(0);
    Frame(kDt);
    EXPECT_EQ(answer->answered(), 0) << "a swipe that turned the camera";

    Tap({400, 20});
    EXPECT_EQ(answer->answered(), 0) << "nothing there";

    // The same tap is answered in the Paint state, so only the state can explain the silence.
    Mode().ChangeState(States::Camera);
    Tap(OnScreen(second));
    EXPECT_EQ(answer->answered(), 0) << "only while painting";
}

}  // namespace
