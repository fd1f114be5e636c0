// Layout: groups that arrange their children, and sizing helpers.
//
// A layout group places its active children (those with a RectTransform and no LayoutElement with
// ignoreLayout) inside its rectangle minus padding, `spacing` apart, at the frame's layout pass (after
// LateUpdate and before drawing, and before the event system's ray casts; Canvas::ForceUpdateCanvases
// runs one now). Child sizes:
//   childControlWidth/Height   the group sets the child's size to its preferred size (LayoutElement,
//                              Text, Image, nested groups), else the child keeps its own rectangle size
//   childForceExpandWidth/Height  spare room is shared out among the children along the axis
// childAlignment places the block of children when it does not fill the group.
//
// GridLayoutGroup places cells of cellSize in rows (or a fixed number of columns or rows).
// ContentSizeFitter sets its own size to the preferred size (of its layout group or graphic).
// LayoutElement overrides a child's preferred size or takes it out of layout.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/text.h"

namespace Engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutElement : public Component {
    ENGINE_OBJECT(LayoutElement, Component)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // -1: not set
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    LayoutElement() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("ignoreLayout", ignoreLayout);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
    }
};

class LayoutGroup : public Component {
    ENGINE_OBJECT(LayoutGroup, Component)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    LayoutGroup() { SetWantsUpdates(false); }
    // Children that take part, in order.
    std::vector<RectTransform*> rectChildren() const;
    virtual void SetLayout() {}
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("padding", padding);
        v("childAlignment", childAlignment);
    }
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
    }

protected:
    virtual bool isVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool isVertical() const override { return true; }
};

class GridLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    // Columns and rows for the current rectangle and child count.
    void GridSize(int& columns, int& rows) const;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }
};

class ContentSizeFitter : public Component {
    ENGINE_OBJECT(ContentSizeFitter, Component)
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    ContentSizeFitter() { SetWantsUpdates(false); }
    void SetLayout();
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }
};

// Preferred size of a layout child: LayoutElement override, else its layout group, else its graphic,
// else its current rectangle size (when `useRectIfNone`), else 0.
float PreferredSize(const RectTransform* child, int axis, bool useRectIfNone = true);

// The layout pass over one canvas hierarchy: groups from the leaves up for sizes, then top down.
void RunLayoutPass(GameObject* root);

}  // namespace Engine
