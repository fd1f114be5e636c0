// Containers that grow with their children, and a sizer that keeps a picture's proportions.
//
// LayoutExpander (on an object with a horizontal or vertical layout group) sets its own size along the
// group's axis to padding + spacing between children + each child's size (its rectangle, or `itemSize`
// per active child when the group controls the children's size), truncated to whole units. With
// `autoUpdate` it measures again whenever the number of children changes.
//
// VerticalLayoutExpand (vertical groups) always follows the child count, and sizes to padding + spacing +
// every child's height (active or not), or 0 without children; its width becomes 0.
//
// UISizer follows `parentToFit`'s width when that is wider than its own size at creation, keeping the
// proportions; otherwise it keeps its own size. A zero original width keeps the original size.
#pragma once

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace StudioWorbel::Tools {

class LayoutExpander : public Engine::Component {
    ENGINE_OBJECT(LayoutExpander, Engine::Component)
public:
    float itemSize = 0.0f;
    bool autoUpdate = false;

    LayoutExpander() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("itemSize", itemSize);
        v("autoUpdate", autoUpdate);
    }
    void ComputeSize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task Follow();
    Engine::Ref<Engine::HorizontalOrVerticalLayoutGroup> layout;
    bool vertical = false;
    bool fixedSize = false;
    int count = 0;
    Engine::TaskHandle _task;
};

class VerticalLayoutExpand : public Engine::Component {
    ENGINE_OBJECT(VerticalLayoutExpand, Engine::Component)
public:
    VerticalLayoutExpand() { SetWantsUpdates(false); }
    void ComputeSize();
    float size() const { return _size; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task Follow();
    Engine::Ref<Engine::VerticalLayoutGroup> layout;
    int count = -1;
    float _size = 0.0f;
    Engine::TaskHandle _task;
};

class UISizer : public Engine::Component {
    ENGINE_OBJECT(UISizer, Engine::Component)
public:
    Engine::Ref<Engine::RectTransform> parentToFit;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("parentToFit", parentToFit);
    }
    Engine::Vec2 originalSize() const { return _originalSize; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    Engine::Vec2 _originalSize{0.0f, 0.0f};
};

}  // namespace StudioWorbel::Tools
