// Rect layout, canvas scaling, layout groups and text measurement (no GL needed).
#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace Engine;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own. Each test
// starts from the 800 x 600 canvas, and a Rect here reads x, y, width, height from the lower left.
class UILayoutTest : public UITest {};

TEST_F(UILayoutTest, AnchorsPivotAndScaler) {
    // With anchors on opposite corners, sizeDelta is added to the parent's size: 800 - 20 = 780
    // wide and 600 - 20 = 580 high, which leaves a margin of 10 on each side.
    RectTransform* stretch = Add("Stretch", canvasObject, {-20, -20});
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    EXPECT_EQ(stretch->worldRect(), (Rect{10, 10, 780, 580}));

    RectTransform* corner = Add("Corner", stretch->gameObject(), {100, 50}, {-5, -5});
    // Anchors and pivot are all the upper right corner. The parent's corner is (790, 590), the
    // offset moves it to (785, 585), and taking off the size gives (685, 535).
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    EXPECT_EQ(corner->worldRect(), (Rect{685, 535, 100, 50}));

    // Scaling a reference resolution of 400 x 300 to the 800 x 600 screen doubles everything.
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 300};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // In canvas units the stretched parent ends at (390, 290), so the corner starts at (285, 235);
    // doubling gives (570, 470) and a size of 200 x 100.
    EXPECT_EQ(corner->worldRect(), (Rect{570, 470, 200, 100}));
    scaler->matchWidthOrHeight = 1.0f;
    Screen::SetSize(1600, 600);
    // The height gives 600 / 300 = 2, while the width would give 1600 / 400 = 4.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);  // matched on height only

    // Moving the Transform (a tween) moves the anchored position along.
    Canvas::ForceUpdateCanvases();
    // Read after the forced update, so that the position belongs to the new screen size. The
    // canvas is now 800 units wide, the corner's right edge is at 785, and the move of 10 units
    // shifts it by 20 pixels.
    Vec3 p = corner->transform()->localPosition();
    corner->transform()->SetLocalPosition({p.x - 10, p.y, p.z});
    EXPECT_FLOAT_EQ(corner->worldRect().x, (785 - 100 - 10) * 2);
    EXPECT_FLOAT_EQ(corner->anchoredPosition.x, -15.0f);
}

TEST_F(UILayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    RectTransform* column = Add("Column", canvasObject, {200, 400});  // x 300..500, y 100..500
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 20};
    group->spacing = 10;
    // The children need only 130 of the 400 px; without this setting the spare height could be
    // shared out among them.
    group->childForceExpandHeight = false;
    group->childControlWidth = true;  // widths follow the column
    RectTransform* a = Add("A", column->gameObject(), {50, 50});
    RectTransform* hidden = Add("Hidden", column->gameObject(), {50, 999});
    // An inactive child takes neither height nor spacing; were its 999 px counted, B would land
    // far below the column.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = Add("B", column->gameObject(), {50, 30});
    Canvas::ForceUpdateCanvases();
    // A hangs 20 below the column's top at 500, so it spans 430 to 480. B follows after a gap of
    // 10, from 420 down to 390. Both widths are 200 - 10 - 10 = 180.
    EXPECT_EQ(a->worldRect(), (Rect{310, 430, 180, 50}));
    EXPECT_EQ(b->worldRect(), (Rect{310, 390, 180, 30}));
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 50 + 10 + 30 + 20);
    // The transforms were synchronised: world positions agree with the rectangles.
    EXPECT_NEAR(a->transform()->position().y, 455.0f, 1e-3f);

    // A fitter makes the column as tall as its content.
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    // The same sum as the preferred height above, padding included, replaces the 400 px set at the
    // start.
    EXPECT_FLOAT_EQ(column->rect().height, 130.0f);
}

// Two cells and a gap take 210 of the 250 px and a third would need 320, so there are 2 columns,
// and 5 cells fill 3 rows.
TEST_F(UILayoutTest, GridAndHorizontalGroups) {
    RectTransform* grid = Add("Grid", canvasObject, {250, 300});  // x 275..525, y 150..450
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Add("Cell", grid->gameObject(), {1, 1}));
    Canvas::ForceUpdateCanvases();
    int cols = 0, rows = 0;
    g->GridSize(cols, rows);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cells[0]->worldRect(), (Rect{275, 400, 100, 50}));
    // Index 3 is the second cell of the second row: x is 275 + 100 + 10 = 385, and the top is 450
    // - 55 = 395, so the bottom is 345. The children's own 1 x 1 size is overridden.
    EXPECT_EQ(cells[3]->worldRect(), (Rect{385, 345, 100, 50}));
    EXPECT_EQ(cells[4]->worldRect(), (Rect{275, 290, 100, 50}));

    RectTransform* row = Add("Row", canvasObject, {300, 100});  // x 250..550
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = true;  // two children share the width
    h->spacing = 20;
    RectTransform* l = Add("L", row->gameObject(), {10, 10});
    RectTransform* r = Add("R", row->gameObject(), {10, 10});
    Canvas::ForceUpdateCanvases();
    // (300 - 20) / 2 = 140 for each child, so R starts at 250 + 140 + 20 = 410.
    EXPECT_FLOAT_EQ(l->worldRect().width, 140.0f);
    EXPECT_FLOAT_EQ(r->worldRect().x, 410.0f);
}

TEST_F(UILayoutTest, TextMeasuresAndWraps) {
    // Every measurement below depends on a usable default font, so the test stops here without
    // one.
    ASSERT_TRUE(Font::Default().valid());
    RectTransform* rt = Add("Label", canvasObject, {1000, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "WWWW";
    float wide = text->preferredWidth();
    text->text = "iiii";
    float narrow = text->preferredWidth();
    EXPECT_GT(wide, 2 * narrow);
    EXPECT_GT(narrow, 0.0f);

    text->text = "one two three four";
    const float oneLine = text->preferredHeight();
    EXPECT_EQ(text->Lines().size(), 1u);
    // At 60% of its one-line width the text needs at least two lines. How many depends on the
    // font, so the checks use a lower bound and the actual line count.
    rt->sizeDelta = {text->preferredWidth() * 0.6f, 100};  // forces a wrap
    EXPECT_GE(text->Lines().size(), 2u);
    EXPECT_NEAR(text->preferredHeight(), oneLine * static_cast<float>(text->Lines().size()), 1.5f);
    text->text = "a\nb";
    EXPECT_EQ(text->Lines().size(), 2u);

    // A fitter sizes the label to its text.
    text->text = "Play";
    rt->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rt->rect().width, text->preferredWidth());
    // Broken UTF-8 never throws and measures as replacement characters.
    EXPECT_EQ(Font::DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    EXPECT_EQ(Font::DecodeUtf8("\xC3\xA9"), (std::vector<uint32_t>{0xE9}));
}

// Neither this test nor the fixture sets a layer; the UI components alone must have moved both
// objects to layer 5.
TEST_F(UILayoutTest, UiObjectsGoToTheUiLayer) {
    RectTransform* rt = Add("Image", canvasObject, {10, 10});
    rt->gameObject()->AddComponent<Image>();
    EXPECT_EQ(rt->gameObject()->layer(), 5);
    EXPECT_EQ(canvasObject->layer(), 5);
}

}  // namespace
