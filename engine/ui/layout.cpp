/*
 * Measures and positions UI children by writing anchors, sizes and offsets into their
 * RectTransforms. RunLayoutPass drives it: fitters run from the leaves up, groups from the root
 * down, fitters once more, and then the results are copied into the Transforms. PreferredSize is
 * the shared measuring step, and it recurses, because a nested group answers by measuring its own
 * children. The RectTransform fields are the only state the steps share; rectangles are recomputed
 * from them on each read, so a later step sees what an earlier one wrote.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(LayoutElement) {}
ENGINE_REGISTER(LayoutGroup) {}
ENGINE_REGISTER(HorizontalOrVerticalLayoutGroup) {}
ENGINE_REGISTER(HorizontalLayoutGroup) {}
ENGINE_REGISTER(VerticalLayoutGroup) {}
ENGINE_REGISTER(GridLayoutGroup) {}
ENGINE_REGISTER(ContentSizeFitter) {}

namespace {

float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The first active and enabled group on the object wins; further groups on the same object are
// ignored.
LayoutGroup* GroupOn(const Component* c) {
    for (LayoutGroup* g : c->gameObject()->GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) return g;
    return nullptr;
}

// 0 start (left or top), 0.5 centre, 1 end, of a TextAnchor along an axis.
float AlignFraction(TextAnchor a, int axis) {
    // Relies on TextAnchor being numbered row by row, three to a row: value 5 gives 5 % 3 = 2, so
    // 1 horizontally, and 5 / 3 = 1, so 0.5 vertically.
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

// Vertical insets are measured from the top edge, so growing offsets run down the parent although
// y points up.
void Place(RectTransform* child, int axis, float inset, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         inset, size);
}

}  // namespace

// The sources are tried in order and the first answer wins. An enabled LayoutElement may answer 0,
// since only negative values mean unset, and a group's answer is taken even when it is 0. A
// graphic must report more than 0 to count.
float PreferredSize(const RectTransform* child, int axis, bool useRectIfNone) {
    for (LayoutElement* e : child->gameObject()->GetComponents<LayoutElement>()) {
        if (!e->isActiveAndEnabled()) continue;
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0.0f) return v;
    }
    if (LayoutGroup* g = GroupOn(child)) return axis == 0 ? g->preferredWidth() : g->preferredHeight();
    for (Graphic* g : child->gameObject()->GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        float v = axis == 0 ? g->preferredWidth() : g->preferredHeight();
        if (v > 0.0f) return v;
    }
    return useRectIfNone ? Get(child->rect().Size(), axis) : 0.0f;
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        // Tests the child's own flag, so an inactive ancestor does not change the list. A child
        // with several LayoutElements is left out as soon as one enabled element sets
        // ignoreLayout.
        if (!t->gameObject()->activeSelf()) continue;
        auto* rt = t->GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignore = false;
        for (LayoutElement* e : t->gameObject()->GetComponents<LayoutElement>())
            ignore = ignore || (e->isActiveAndEnabled() && e->ignoreLayout);
        if (!ignore) out.push_back(rt);
    }
    return out;
}

// ---- horizontal and vertical ----

float HorizontalOrVerticalLayoutGroup::preferredWidth() const {
    // Widths add up along a horizontal group, while a vertical group is as wide as its widest
    // child. Children of 50, 80 and 70 with spacing 10 and padding 5 + 5 give 10 + 200 + 20 = 230
    // horizontally, or 10 + 80 = 90 vertically.
    const auto kids = rectChildren();
    const int main = isVertical() ? 1 : 0;
    float total = static_cast<float>(padding.horizontal());
    float sum = 0.0f, mx = 0.0f;
    for (RectTransform* c : kids) {
        float s = PreferredSize(c, 0);
        sum += s;
        mx = std::max(mx, s);
    }
    // The count is unsigned, so raising it to at least 1 before subtracting keeps an empty group
    // at zero gaps instead of wrapping round.
    if (main == 0) return total + sum + spacing * static_cast<float>(std::max<size_t>(kids.size(), 1) - 1);
    return total + mx;
}

// Mirror of preferredWidth: a vertical group adds the heights and the gaps, a horizontal one takes
// the tallest child.
float HorizontalOrVerticalLayoutGroup::preferredHeight() const {
    const auto kids = rectChildren();
    const int main = isVertical() ? 1 : 0;
    float total = static_cast<float>(padding.vertical());
    float sum = 0.0f, mx = 0.0f;
    for (RectTransform* c : kids) {
        float s = PreferredSize(c, 1);
        sum += s;
        mx = std::max(mx, s);
    }
    if (main == 1) return total + sum + spacing * static_cast<float>(std::max<size_t>(kids.size(), 1) - 1);
    return total + mx;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const auto kids = rectChildren();
    // Besides saving work, this return keeps kids.size() - 1 and the division by kids.size() below
    // valid.
    if (kids.empty()) return;
    const int main = isVertical() ? 1 : 0, cross = 1 - main;
    const Vec2 size = rt->rect().Size();
    const float padStart[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const float padSum[2] = {static_cast<float>(padding.horizontal()),
                             static_cast<float>(padding.vertical())};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const float inner[2] = {Get(size, 0) - padSum[0], Get(size, 1) - padSum[1]};

    std::vector<float> mainSize;
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* c : kids) {
        mainSize.push_back(control[main] ? PreferredSize(c, main) : Get(c->rect().Size(), main));
        total += mainSize.back();
    }
    float extra = 0.0f, start = 0.0f;
    // Room left on the main axis. With 300 inside, two children of 50 and spacing 10, spare is
    // 190: expanding adds 95 to each slot, otherwise a centred block starts 95 in. When the
    // children overflow, both extra and start stay 0 and the row begins at the padding.
    const float spare = inner[main] - total;
    if (expand[main] && spare > 0.0f)
        extra = spare / static_cast<float>(kids.size());
    else
        start = std::max(spare, 0.0f) * AlignFraction(childAlignment, main);

    float pos = padStart[main] + start;
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        // A slot is the child's size plus its share of the spare room. A controlled child fills
        // its slot; an uncontrolled one keeps its size and is aligned within it, so a centred
        // child of 50 in a slot of 145 moves in by 47.5.
        float slot = mainSize[i] + extra;
        float s = control[main] ? slot : mainSize[i];
        float inset = pos + (slot - s) * AlignFraction(childAlignment, main);
        float crossSize = control[cross] ? (expand[cross] ? inner[cross] : PreferredSize(c, cross))
                                         : Get(c->rect().Size(), cross);
        // The remainder is not clamped here, so a child larger than the inner area overflows
        // according to its alignment, on both sides when centred.
        float crossInset =
            padStart[cross] + (inner[cross] - crossSize) * AlignFraction(childAlignment, cross);
        Place(c, main, inset, s);
        Place(c, cross, crossInset, crossSize);
        pos += slot + spacing;
    }
}

// ---- grid ----

void GridLayoutGroup::GridSize(int& columns, int& rows) const {
    // Yields at least one column in each mode, which the divisions here and in SetLayout depend
    // on.
    const int n = static_cast<int>(rectChildren().size());
    const int k = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = k;
    } else if (constraint == Constraint::FixedRowCount) {
        // Division rounded up: 5 children in 2 rows need (5 + 2 - 1) / 2 = 3 columns.
        columns = std::max(1, (n + k - 1) / k);
    } else {
        auto* rt = GetComponent<RectTransform>();
        float width = rt ? rt->rect().width - static_cast<float>(padding.horizontal()) : 0.0f;
        // N columns take N cells but N - 1 gaps, so one gap is added to the width before dividing:
        // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact
        // fit from losing a column to float rounding.
        columns = std::max(
            1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    rows = n == 0 ? 0 : (n + columns - 1) / columns;
    if (constraint == Constraint::FixedRowCount) rows = std::min(rows, k);
}

// A flexible grid asks for a roughly square shape instead of reading its current width, so 5
// children want 3 columns. An empty grid still asks for one column.
float GridLayoutGroup::preferredWidth() const {
    const int n = static_cast<int>(rectChildren().size());
    int columns = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
                  : constraint == Constraint::FixedRowCount
                      ? std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount))
                      : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    return static_cast<float>(padding.horizontal()) + cellSize.x * static_cast<float>(columns) +
           spacing.x * static_cast<float>(columns - 1);
}

// For a flexible grid this depends on the current rectangle width through GridSize, so the width
// has to be settled first.
float GridLayoutGroup::preferredHeight() const {
    int columns = 1, rows = 0;
    GridSize(columns, rows);
    return static_cast<float>(padding.vertical()) + cellSize.y * static_cast<float>(rows) +
           spacing.y * static_cast<float>(std::max(rows - 1, 0));
}

void GridLayoutGroup::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const auto kids = rectChildren();
    int columns = 1, rows = 0;
    GridSize(columns, rows);
    const Vec2 size = rt->rect().Size();
    // Only columns that hold a child count towards the block, so 2 children in a grid with room
    // for 5 are aligned as a block of two.
    const int usedColumns = std::min(columns, static_cast<int>(kids.size()));
    const float blockW = cellSize.x * static_cast<float>(usedColumns) +
                         spacing.x * static_cast<float>(std::max(usedColumns - 1, 0));
    const float blockH =
        cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(std::max(rows - 1, 0));
    // Clamping at 0 makes a block that is too large start at the padding edge, whatever the
    // alignment.
    const float x0 = static_cast<float>(padding.left) +
                     std::max(0.0f, size.x - static_cast<float>(padding.horizontal()) - blockW) *
                         AlignFraction(childAlignment, 0);
    const float y0 = static_cast<float>(padding.top) +
                     std::max(0.0f, size.y - static_cast<float>(padding.vertical()) - blockH) *
                         AlignFraction(childAlignment, 1);
    for (size_t i = 0; i < kids.size(); ++i) {
        // Fills row by row: with 3 columns, index 4 lands in column 1, row 1.
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Place(kids[i], 0, x0 + static_cast<float>(col) * (cellSize.x + spacing.x), cellSize.x);
        Place(kids[i], 1, y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---- fitter and pass ----

void ContentSizeFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Width goes before height because a preferred height can depend on the new width, as in a
    // flexible grid. Passing false keeps the current size from being taken as the preferred one;
    // with no other source the size becomes 0.
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredSize(rt, 0, false));
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredSize(rt, 1, false));
}

namespace {
// Children go first, so an outer fitter measures nested objects after they have been fitted.
void FitPass(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Transform* c : t->children()) FitPass(c);
    for (ContentSizeFitter* f : t->gameObject()->GetComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) f->SetLayout();
}

// The parent goes first, because a nested group divides up the rectangle its parent group has just
// given it.
void GroupPass(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (LayoutGroup* g = GroupOn(t)) g->SetLayout();
    for (Transform* c : t->children()) GroupPass(c);
}

// Runs last, once the sizes and offsets are final. Unlike the other passes it also visits inactive
// objects.
void SyncPass(Transform* t) {
    if (auto* rt = t->GetComponent<RectTransform>()) rt->SyncTransform();
    for (Transform* c : t->children()) SyncPass(c);
}
}  // namespace

void RunLayoutPass(GameObject* root) {
    if (!root) return;
    FitPass(root->transform());
    GroupPass(root->transform());
    // A fitter inside a group sees the size the group gave its parent only now.
    FitPass(root->transform());
    SyncPass(root->transform());
}

}  // namespace Engine
