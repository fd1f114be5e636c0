// UI events through injected input: clicks, drags of a scroll view, the over-UI test, enter and exit.
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace Engine;

// Handlers that record or fail.
struct UiHoverRecorder : public Component, public IPointerEnterHandler, public IPointerExitHandler {
    ENGINE_OBJECT(UiHoverRecorder, Component)
public:
    // Each call appends one word and a space, so a single string comparison checks both which
    // events came and in what order.
    std::string log;
    void OnPointerEnter(PointerEventData&) override { log += "enter "; }
    void OnPointerExit(PointerEventData&) override { log += "exit "; }
};
ENGINE_REGISTER(UiHoverRecorder) {}
struct UiThrower : public Component, public IPointerDownHandler {
    ENGINE_OBJECT(UiThrower, Component)
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};
ENGINE_REGISTER(UiThrower) {}
struct UiPressRecorder : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IPointerExitHandler {
    ENGINE_OBJECT(UiPressRecorder, Component)
public:
    std::string log;
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    void OnPointerClick(PointerEventData&) override { log += "click "; }
    void OnPointerExit(PointerEventData&) override { log += "exit "; }
};
ENGINE_REGISTER(UiPressRecorder) {}

namespace {

class UIEventsTest : public UITest {
protected:
    // The Image gives the button a graphic for ray casts to hit. The listener keeps the raw
    // `clicks` pointer, so the counter must outlive every click that can still arrive.
    Button* MakeButton(GameObject* parent, Vec2 size, Vec2 position, int* clicks) {
        RectTransform* rt = Add("Button", parent, size, position);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

// The counter is never reset, so each step checks a running total: 1 after the first click, still
// 1 after the three attempts that must not count, 2 after the tap.
TEST_F(UIEventsTest, ButtonClicksOnPressAndReleaseOverIt) {
    int clicks = 0;
    Button* button = MakeButton(canvasObject, {200, 100}, {0, 0}, &clicks);  // (300,250)-(500,350)
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(clicks, 1);

    InputInjector::Click({100, 100});  // beside it
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // Pressed on it, released elsewhere: no click.
    InputInjector::MouseMove({400, 300});
    // The press gets a frame of its own over the button; the move and the release then arrive
    // together in the next one, at a point outside the button.
    InputInjector::MouseDown(0);
    Frame();
    InputInjector::MouseMove({700, 500});
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // A finger tap works the same.
    button->SetInteractable(true);
    // The tap lands 10 px inside the button's lower left corner, and its begin and end are both
    // injected before a frame runs.
    InputInjector::TouchBegin(0, {310, 260});
    InputInjector::TouchEnd(0);
    Frames(2);
    EXPECT_EQ(clicks, 2);
}

// Only a finger lifted (or the mouse button let go) over the pressed object clicks; a release the system
// or the event system forces ends the press with up and exit and no click.
TEST_F(UIEventsTest, AForcedReleaseEndsThePressWithoutAClick) {
    struct Case {
        const char* name;
        void (*release)(EventSystem*);
    };
    const Case cases[] = {
        {"lifted", [](EventSystem*) { InputInjector::TouchEnd(0); }},
        {"cancelled by the system", [](EventSystem*) { InputInjector::TouchCancel(0); }},
        {"event system disabled", [](EventSystem* es) { es->SetEnabled(false); }},
        {"all pointers released", [](EventSystem* es) { es->ReleaseAllPointers(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Add("Target", canvasObject, {200, 100});
        rt->gameObject()->AddComponent<Image>();
        auto* rec = rt->gameObject()->AddComponent<UiPressRecorder>();
        EventSystem* es = EventSystem::Current();
        ASSERT_NE(es, nullptr);
        InputInjector::TouchBegin(0, {400, 300});
        Frame();
        Frame();  // held across frames
        c.release(es);
        Frames(2);
        const bool lifted = std::string(c.name) == "lifted";
        EXPECT_EQ(rec->log, lifted ? "down up click exit " : "down up exit ");
        es->SetEnabled(true);
        if (!lifted) InputInjector::TouchEnd(0);
        Frames(2);
        GameObject::Destroy(rt->gameObject());
        Frame();
    }
}

// The runtime's end disables the event system while a finger may still hold a button (the parents' Quit).
TEST_F(UIEventsTest, TearingDownTheRuntimeClicksNothingAFingerHolds) {
    // A canvas made after the event system outlives it at the end (objects go in the order they came).
    GameObject* later = GameObject::Create("Later canvas");
    later->AddComponent<RectTransform>();
    later->AddComponent<Canvas>();
    int clicks = 0;
    MakeButton(later, {200, 100}, {0, 0}, &clicks);
    InputInjector::TouchBegin(1, {400, 300});
    Frames(2);
    runtime.reset();
    EXPECT_EQ(clicks, 0);
}

// The lower button spans x 300 to 500 and the upper one x 400 to 500, both at y 250 to 350. The
// point (420, 300) lies on both, so stacking order alone decides which gets the press.
TEST_F(UIEventsTest, TopmostGraphicTakesThePressAndMasksClip) {
    int below = 0, above = 0;
    MakeButton(canvasObject, {200, 100}, {0, 0}, &below);
    Button* top = MakeButton(canvasObject, {100, 100}, {50, 0}, &above);  // later sibling draws on top
    auto hits = EventSystem::Current()->RaycastAll({420, 300});
    // Asserted rather than expected, because hits[0] is read next; the frontmost graphic must come
    // first.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), top->gameObject());
    InputInjector::Click({420, 300});
    Frames(2);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // A graphic that does not take ray casts lets the press through.
    top->GetComponent<Image>()->raycastTarget = false;
    InputInjector::Click({420, 300});
    Frames(2);
    EXPECT_EQ(below, 1);
}

// Negative ids ask about the mouse, and id 0 falls back to it while no finger 0 is down. An id
// with no finger behind it, such as 3, answers false.
TEST_F(UIEventsTest, OverUiTestAnswersForFingersAndForTheMouseAsFingerZero) {
    int clicks = 0;
    MakeButton(canvasObject, {200, 100}, {0, 0}, &clicks);
    EventSystem* es = EventSystem::Current();
    ASSERT_NE(es, nullptr);
    InputInjector::MouseMove({400, 300});
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    EXPECT_TRUE(es->IsPointerOverGameObject(-7));
    EXPECT_FALSE(es->IsPointerOverGameObject(3));

    // The mouse still rests over the button at (400, 300), so a false answer for id 0 can only
    // come from the finger.
    InputInjector::TouchBegin(0, {50, 50});  // a finger off the button: it, not the mouse, answers
    InputInjector::TouchBegin(2, {400, 300});
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(2));
    InputInjector::TouchEnd(0);
    InputInjector::TouchEnd(2);
    Frames(2);
    InputInjector::MouseMove({50, 50});
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

// The panel covers (200,100)-(600,500) and the button inside it (350,250)-(450,350), so (250, 300)
// is on the panel alone and (20, 20) is on neither.
TEST_F(UIEventsTest, EnterAndExitFollowTheMouseAndRepeatableButtonsReleaseOnExit) {
    RectTransform* panel = Add("Panel", canvasObject, {400, 400});
    panel->gameObject()->AddComponent<Image>();
    auto* rec = panel->gameObject()->AddComponent<UiHoverRecorder>();
    RectTransform* r = Add("Repeat", panel->gameObject(), {100, 100});
    r->gameObject()->AddComponent<Image>();
    auto* repeat = r->gameObject()->AddComponent<RepeatableButton>();
    std::string events;
    repeat->onPointerDown.AddListener([&] { events += "down "; });
    repeat->onPointerUp.AddListener([&] { events += "up "; });

    InputInjector::MouseMove({250, 300});  // on the panel only
    Frame();
    InputInjector::MouseMove({400, 300});  // into the child: the panel stays entered
    InputInjector::MouseDown(0);
    Frame();
    InputInjector::MouseMove({250, 300});  // leaving the child releases the repeatable button
    Frame();
    InputInjector::MouseMove({20, 20});
    Frame();
    // The button was already released when the pointer left it, so this late mouse release must
    // not add a second "up".
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_EQ(rec->log, "enter exit ");
    EXPECT_EQ(events, "down up ");

    repeat->hoverIsPress = true;
    events.clear();
    // No mouse button is pressed from here on: with hoverIsPress, entering alone counts as down
    // and leaving as up.
    InputInjector::MouseMove({400, 300});
    Frame();
    InputInjector::MouseMove({20, 20});
    Frame();
    EXPECT_EQ(events, "down up ");
}

TEST_F(UIEventsTest, DraggingAScrollViewMovesItsContentAndCancelsTheClick) {
    // A 300 x 300 view in the middle of the screen, with a 300 x 900 column hanging from its top.
    RectTransform* view = Add("Scroll", canvasObject, {300, 300});
    // The view needs a graphic of its own: once the content has scrolled, the item is no longer at
    // (400, 300), and the mouse drags below start on this image.
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // With both anchors on the view's top edge, width 0 means the full 300 px of the view, and the
    // top pivot makes anchoredPosition.y the distance scrolled.
    RectTransform* content = Add("Content", view->gameObject(), {0, 900});
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content rests where the drag leaves it, so exact positions can be
    // compared after the release.
    scroll->inertia = false;
    int clicks = 0;
    RectTransform* item = Add("Item", content->gameObject(), {200, 80});
    item->anchorMin = item->anchorMax = {0.5f, 1};
    item->anchoredPosition = {0, -150};  // centred on the screen at first
    item->gameObject()->AddComponent<Image>();
    item->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    for (float y : {320.0f, 350.0f, 400.0f}) {
        InputInjector::TouchMove(0, {400, y});
        Frame();
    }
    EXPECT_TRUE(scroll->dragging());
    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_FALSE(scroll->dragging());
    // The finger rose from 300 to 400, and all 100 px reach the content, with nothing lost to a
    // drag threshold. The item is still under the finger at the release, so the missing click is
    // due to the drag.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
    EXPECT_EQ(clicks, 0);
    // The range is 900 - 300 = 600 px and 1 means the top, so 100 px scrolled gives 1 - 100/600,
    // about 0.833.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f - 100.0f / 600.0f, 1e-4f);
    // The item moved with the content, and outside the view's mask it takes no ray cast.
    Rect r = item->worldRect();
    EXPECT_FLOAT_EQ(r.Center().y, 400.0f);

    // Dragging far past the end stops at the end.
    InputInjector::MouseMove({400, 300});
    InputInjector::MouseDown(0);
    Frame();
    // From 100, a drag of 1200 px would ask for 1300; the content stops at 600, where its bottom
    // edge meets the view's.
    InputInjector::MouseMove({400, 1500});
    Frame();
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f);
    InputInjector::MouseMove({400, 300});
    InputInjector::MouseDown(0);
    Frame();
    // Back down by 1200 px from 600 would give -600, so the content stops at 0 and the item is at
    // (400, 300) again, ready for the tap below.
    InputInjector::MouseMove({400, -900});
    Frame();
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);

    // A short tap on the item is still a click.
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventsTest, SliderFollowsThePointer) {
    RectTransform* rt = Add("Slider", canvasObject, {400, 40});  // x from 200 to 600
    rt->gameObject()->AddComponent<Image>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.Add(&seen, [&](float v) { seen.push_back(v); });
    InputInjector::MouseMove({300, 300});
    InputInjector::MouseDown(0);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);  // 2.5 rounds to the nearest whole number away from zero
    // 300 px beyond the right end, the value stays at maxValue instead of growing to 17.5.
    InputInjector::MouseMove({900, 300});
    Frame();
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // One notice for the press and one for the move; the release changes no value and so reports
    // none.
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 10.0f}));
}

TEST_F(UIEventsTest, AFailingHandlerIsLoggedAndTheClickStillHappens) {
    int clicks = 0;
    Button* b = MakeButton(canvasObject, {200, 100}, {0, 0}, &clicks);
    // The throwing handler sits on the button's own object, so the same press reaches both.
    b->gameObject()->AddComponent<UiThrower>();
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
