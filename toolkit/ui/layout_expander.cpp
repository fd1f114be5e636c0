/*
 * Sizes a rectangle from its children or from a chosen parent. The two expanders find their layout
 * group in OnEnable and run Follow as a coroutine that calls ComputeSize when the child count
 * differs from the stored count; LayoutExpander does so only with autoUpdate and otherwise
 * measures once. UISizer instead compares widths on every Update against the size it saved at
 * creation.
 */
#include "toolkit/ui/layout_expander.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace StudioWorbel::Tools {

namespace {
// Gives null for a child without a RectTransform, and the callers then add nothing for it.
Engine::RectTransform* RectOf(Engine::Transform* t) {
    return t->gameObject()->GetComponent<Engine::RectTransform>();
}
}  // namespace

void LayoutExpander::OnEnable() {
    layout = GetComponent<Engine::HorizontalOrVerticalLayoutGroup>();
    Engine::HorizontalOrVerticalLayoutGroup* group = layout.Get();
    if (!group) return;
    vertical = dynamic_cast<Engine::VerticalLayoutGroup*>(group) != nullptr;
    fixedSize = vertical ? group->childControlHeight : group->childControlWidth;
    count = transform()->childCount();
    if (!autoUpdate)
        ComputeSize();
    else if (!_task.IsRunning())
        _task = StartTask(Follow());
}

void LayoutExpander::OnDisable() {
    // Follow loops forever, so it ends only by being stopped here; the next OnEnable then starts a
    // fresh one.
    if (_task.IsRunning()) StopTask(_task);
}

Engine::Task LayoutExpander::Follow() {
    co_await Engine::NextFrame();
    while (true) {
        ComputeSize();
        // Only the number of children is watched: a child that is resized, or swapped for another
        // between two checks, triggers no new measurement.
        co_await Engine::WaitUntil([this] { return transform()->childCount() != count; });
        count = transform()->childCount();
    }
}

void LayoutExpander::ComputeSize() {
    Engine::HorizontalOrVerticalLayoutGroup* group = layout.Get();
    auto* own = GetComponent<Engine::RectTransform>();
    if (!group || !own) return;
    const int children = transform()->childCount();
    // Three active children with itemSize 40, spacing 10 and a total padding of 20 give 20 + 20 +
    // 120 = 160. The check for zero children avoids a negative spacing term.
    float sum = children > 0 ? group->spacing * static_cast<float>(children - 1) : 0.0f;
    sum += static_cast<float>(vertical ? group->padding.vertical() : group->padding.horizontal());
    for (int i = 0; i < children; ++i) {
        Engine::Transform* child = transform()->GetChild(i);
        if (fixedSize) {
            sum += child->gameObject()->activeSelf() ? itemSize : 0.0f;
        } else if (Engine::RectTransform* rt = RectOf(child)) {
            sum += vertical ? rt->rect().height : rt->rect().width;
        }
    }
    const float truncated = std::trunc(sum);
    if (vertical)
        own->sizeDelta.y = truncated;
    else
        own->sizeDelta.x = truncated;
}

void VerticalLayoutExpand::OnEnable() {
    layout = GetComponent<Engine::VerticalLayoutGroup>();
    // No child count equals -1, so the first wait in Follow ends at once and even an empty group
    // is measured after each enable.
    count = -1;
    if (!_task.IsRunning()) _task = StartTask(Follow());
}

void VerticalLayoutExpand::OnDisable() {
    if (_task.IsRunning()) StopTask(_task);
}

Engine::Task VerticalLayoutExpand::Follow() {
    co_await Engine::NextFrame();
    while (true) {
        co_await Engine::WaitUntil([this] { return transform()->childCount() != count; });
        count = transform()->childCount();
        ComputeSize();
    }
}

void VerticalLayoutExpand::ComputeSize() {
    Engine::VerticalLayoutGroup* group = layout.Get();
    auto* own = GetComponent<Engine::RectTransform>();
    if (!group || !own) return;
    const int children = transform()->childCount();
    // Without children the padding is left out too, so the size is exactly 0. size() returns this
    // value before truncation.
    _size = 0.0f;
    if (children > 0) {
        _size =
            static_cast<float>(group->padding.vertical()) + group->spacing * static_cast<float>(children - 1);
        for (int i = 0; i < children; ++i)
            if (Engine::RectTransform* rt = RectOf(transform()->GetChild(i))) _size += rt->rect().height;
    }
    own->sizeDelta = {0.0f, std::trunc(_size)};
}

void UISizer::OnCreate() {
    // The size must be saved before the first Update, which overwrites sizeDelta; later
    // proportions are derived from this copy, so repeated resizing doesn't accumulate error.
    if (auto* own = GetComponent<Engine::RectTransform>()) _originalSize = own->sizeDelta;
}

void UISizer::Update() {
    auto* own = GetComponent<Engine::RectTransform>();
    Engine::RectTransform* parent = parentToFit.Get();
    if (!own || !parent) return;
    // From an original 200 by 100, a parent 300 wide gives 300 by 150, while a parent 150 wide
    // gives back 200 by 100.
    const float width = parent->rect().width;
    // Without an original width there are no proportions to keep.
    if (width > _originalSize.x && _originalSize.x > 0.0f)
        own->sizeDelta = {width, _originalSize.y * width / _originalSize.x};
    else
        own->sizeDelta = _originalSize;
}

ENGINE_REGISTER(LayoutExpander) {}
ENGINE_REGISTER_AS(VerticalLayoutExpand, "Tools.VerticalLayoutExpand") {}
ENGINE_REGISTER(UISizer) {}

}  // namespace StudioWorbel::Tools
