// Layout and text helpers: growing containers, the sizer, placeholders, round hit areas, the repeatable
// button inside a scroll view, and the touch target's release by its own finger only.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "toolkit/players/interaction.h"
#include "toolkit/ui/button_repeatable.h"
#include "toolkit/ui/custom_image.h"
#include "toolkit/ui/layout_expander.h"
#include "toolkit/ui/on_touch.h"
#include "toolkit/ui/text_replacer.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

class HelpersTest : public EngineTest {
protected:
    // Creates a rect of the given size. Passing false to SetParent keeps the local values, so the
    // size set just before is still the one the layout code finds under the parent.
    GameObject* UI(const char* name, GameObject* parent = nullptr, Vec2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(HelpersTest, LayoutExpanderCountsItemsOfActiveChildren) {
    GameObject* list = UI("List");
    // The list stays inactive until the group, the children and the expander are in place, so the
    // first calculation already sees all of them.
    list->SetActive(false);
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->childControlHeight = true;
    group->spacing = 10;
    group->padding.top = group->padding.bottom = 20;
    UI("A", list);
    UI("B", list);
    // Inactive, so it adds neither an item nor a gap. Counting it would make the height 300.
    UI("C", list)->SetActive(false);
    auto* expander = list->AddComponent<LayoutExpander>();
    expander->itemSize = 80;
    list->SetActive(true);
    // Two items of 80, one gap of 10 and padding of 20 + 20 make 220. The items' own height of 100
    // would give 250, so itemSize is what counts. The width is not the group's axis and keeps its
    // 100.
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.y, 220.0f);
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.x, 100.0f);
}

TEST_F(HelpersTest, AutoUpdatingExpanderFollowsChildren) {
    GameObject* row = UI("Row");
    row->SetActive(false);
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 5;
    UI("A", row, {50, 10});
    auto* expander = row->AddComponent<LayoutExpander>();
    // Without itemSize the children's own widths are summed, and autoUpdate repeats this as
    // children come and go: 50, then 50 + 5 + 30 = 85, then 50 again.
    expander->autoUpdate = true;
    row->SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->sizeDelta.x, 50.0f);
    GameObject* b = UI("B", row, {30, 10});
    Frames(2);
    EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->sizeDelta.x, 85.0f);
    Object::Destroy(b);
    // Destroy is deferred, so this waits a frame longer than after adding a child.
    Frames(3);
    EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->sizeDelta.x, 50.0f);
}

TEST_F(HelpersTest, VerticalLayoutExpandTruncatesTheSum) {
    GameObject* list = UI("List");
    list->SetActive(false);
    list->AddComponent<VerticalLayoutGroup>();
    UI("A", list, {10, 100.6f});
    UI("B", list, {10, 50.6f});
    list->AddComponent<VerticalLayoutExpand>();
    list->SetActive(true);
    Frames(3);
    // 100.6 + 50.6 is 151.2, cut to 151. Cutting each height first would give 150. The width is
    // set to 0.
    EXPECT_EQ(list->GetComponent<RectTransform>()->sizeDelta, (Vec2{0.0f, 151.0f}));
}

TEST_F(HelpersTest, SizerKeepsProportionsOnlyWhenTheParentIsWider) {
    GameObject* parent = UI("Parent", nullptr, {300, 100});
    GameObject* picture = UI("Picture", parent, {200, 100});
    auto* sizer = picture->AddComponent<UISizer>();
    sizer->parentToFit = parent->GetComponent<RectTransform>();
    Frame();
    // The parent is 1.5 times as wide as the picture, so both sides grow by 1.5, from 200 by 100
    // to 300 by 150.
    EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta, (Vec2{300.0f, 150.0f}));
    parent->GetComponent<RectTransform>()->sizeDelta = {150, 100};
    Frame();
    // A parent of 150 is narrower than the original 200, so the picture returns to its original
    // size. The sizer has to remember that size, as the current one is already 300 by 150.
    EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta, (Vec2{200.0f, 100.0f}));

    // A width of 0 offers no ratio to scale by, so the size must stay as it is even though the
    // parent is wider.
    GameObject* flat = UI("Flat", parent, {0, 40});
    flat->AddComponent<UISizer>()->parentToFit = parent->GetComponent<RectTransform>();
    Frame();
    EXPECT_EQ(flat->GetComponent<RectTransform>()->sizeDelta, (Vec2{0.0f, 40.0f}));
}

TEST_F(HelpersTest, TwoReplacersFillOneLabelEveryFrame) {
    Resources::RegisterText("resources/version", R"({"type": "TextResource", "text": "1.2"})");
    GameObject* go = UI("Label");
    go->SetActive(false);
    auto* label = go->AddComponent<Text>();
    label->text = "Hi {0}, version {1}{}";
    auto* name = go->AddComponent<TextReplacer>();
    name->replaceBy = "Anna";
    auto* version = go->AddComponent<TextReplacer_Version>();
    version->toReplace = "{1}";
    auto* empty = go->AddComponent<TextReplacer>();
    empty->toReplace = "";
    go->SetActive(true);
    Frame();
    EXPECT_EQ(label->text, "Hi Anna, version 1.2{}");
    // Of the replacers sharing a label, the one added first reports itself as first.
    EXPECT_TRUE(name->isFirst());
    EXPECT_FALSE(version->isFirst());
    // After the first frame the label no longer contains {0}. The new name can only appear if each
    // frame starts again from the original text.
    name->replaceBy = "Ben";
    Frame();
    EXPECT_EQ(label->text, "Hi Ben, version 1.2{}");
    // Inserted text is not searched again. The replacement contains the token itself, so a search
    // that started over would never end.
    EXPECT_EQ(TextReplacerBase::ReplaceAll("{0}{0}", "{0}", "{0}x"), "{0}x{0}x");
}

TEST_F(HelpersTest, CircleImageAcceptsPointsWithinHalfItsSmallerSide) {
    GameObject* root = UI("Canvas", nullptr, {1280, 720});
    root->AddComponent<Canvas>();
    GameObject* go = UI("Round", root, {200, 100});
    auto* image = go->AddComponent<CustomImage>();
    image->raycastMode = CustomImage::RaycastMode::Circle;
    Frame();
    const Rect r = go->GetComponent<RectTransform>()->worldRect();
    // The shapes are centred on the rect. With sides of 200 and 100 the radius is 50, so 49 to the
    // side hits and 51 misses although the rect reaches to 100.
    const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    EXPECT_TRUE(image->IsRaycastLocationValid(c));
    EXPECT_TRUE(image->IsRaycastLocationValid({c.x + 49, c.y}));
    EXPECT_FALSE(image->IsRaycastLocationValid({c.x + 51, c.y}));
    // The distance is about 56.6, outside the circle but inside the square tested next.
    EXPECT_FALSE(image->IsRaycastLocationValid({c.x + 40, c.y + 40}));
    image->raycastMode = CustomImage::RaycastMode::Square;
    EXPECT_TRUE(image->IsRaycastLocationValid({c.x + 40, c.y + 40}));
    image->raycastMode = CustomImage::RaycastMode::Diamond;
    // A diamond adds up both offsets: 30 + 30 is 60 and beyond 50, while 20 + 20 is 40 and inside.
    EXPECT_FALSE(image->IsRaycastLocationValid({c.x + 30, c.y + 30}));
    EXPECT_TRUE(image->IsRaycastLocationValid({c.x + 20, c.y + 20}));
}

TEST_F(HelpersTest, RepeatableButtonInAScrollViewWaitsBeforeItCounts) {
    GameObject* view = UI("View");
    view->AddComponent<ScrollRect>();
    GameObject* go = UI("Item", view);
    auto* button = go->AddComponent<ButtonRepeatable>();
    int downs = 0, drags = 0;
    button->onPointerDown.AddListener([&] { ++downs; });
    button->onBeginDrag.AddListener([&] { ++drags; });
    Frame();
    // The button finds the scroll view among its parents. Having such a container is what makes a
    // press wait before it counts.
    ASSERT_EQ(button->container(), view);
    PointerEventData e;
    // A quick drag: the scroll view takes it, the press never counts.
    button->OnPointerDown(e);
    // The drag begins before the delay has run out and cancels the waiting press, so the frames
    // that follow must not count it late.
    button->OnBeginDrag(e);
    Frames(10);
    button->OnEndDrag(e);
    button->OnPointerUp(e);
    EXPECT_EQ(downs, 0);
    // Holding still for the delay: press and begin-drag fire.
    button->OnPointerDown(e);
    // 8 steps of 0.02 are 0.16 seconds of holding still, enough for the delay to pass.
    Frames(8, 0.02f);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(drags, 1);
}

TEST_F(HelpersTest, OnTouchReleaseOnlyFromThePressingFinger) {
    GameObject* go = GameObject::Create("Target");
    auto* touch = go->AddComponent<OnTouch>();
    // onRelease plays an interaction that counts its plays.
    auto* effects = go->AddComponent<InteractionController>();
    InteractionContainer tap;
    tap.guid.value = "tap";
    int released = 0;
    // The listener refers to the local counter, so the copy of the container kept by the
    // controller still counts into it.
    tap.events.AddListener([&] { ++released; });
    effects->resources = {tap};
    Selector play;
    play.controller = effects;
    play.selectedValues = {{"tap", PlayType::Play}};
    touch->onRelease = {play};

    // The pressing finger is always 1. Only a real release by that finger plays the effect;
    // another finger or a cancel just ends the watch.
    struct Case {
        int finger;
        PointerData::TypeEvent type;
        int fires;
    };
    for (const Case& c :
         {Case{2, PointerData::TypeEvent::Release, 0}, Case{1, PointerData::TypeEvent::Cancel, 0},
          Case{1, PointerData::TypeEvent::Release, 1}}) {
        SCOPED_TRACE(c.finger);
        released = 0;
        touch->OnPress(PointerData(PointerData::TypeEvent::Press, {0, 0}, 1));
        auto* manager = TouchEventManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Exactly one listener also shows that the previous case left none behind.
        EXPECT_EQ(manager->OnRelease.Count(), 1u);
        // Called directly and not through the manager's event, so the component has to take itself
        // off that event.
        touch->Released(PointerData(c.type, {0, 0}, c.finger));
        EXPECT_EQ(manager->OnRelease.Count(), 0u) << "any release ends the watch";
        // The id of the pressing finger is kept after the watch ends, whichever finger was
        // released.
        EXPECT_EQ(touch->IdInterraction(), 1);
        EXPECT_EQ(released, c.fires);
    }
}
