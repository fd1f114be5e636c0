#include "game/layout/touch_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/layout/touch_target.h"

namespace StudioWorbel::WorbelColors {

void TouchRows::OnCreate() {
    if (auto* rt = GetComponent<Engine::RectTransform>()) authored_ = rt->sizeDelta;
}

void TouchRows::Fit() {
    auto* panel = GetComponent<Engine::RectTransform>();
    Engine::GameObject* holder = list.Get();
    if (!panel || !holder) return;
    const float least = std::ceil(MinTouchUnits(this, minFraction) + 0.5f) + margin;
    fitted_ = std::max(rowHeight, least);
    int rows = 0;
    for (Engine::Transform* child : holder->transform()->children()) {
        auto* element = child->gameObject()->GetComponent<Engine::LayoutElement>();
        auto* rt = child->gameObject()->GetComponent<Engine::RectTransform>();
        if (!element || element->ignoreLayout || !rt) continue;
        element->preferredHeight = fitted_;
        rt->sizeDelta.y = fitted_;
        ++rows;
    }
    panel->sizeDelta.y = authored_.y + static_cast<float>(rows) * (fitted_ - rowHeight);
    // The frame's layout pass may already have placed the rows for the old height (the screen changed
    // this frame): place them again now rather than show one frame of overlapping targets.
    if (fitted_ != laidOut_ || rows != rowsLaidOut_) Engine::Canvas::ForceUpdateCanvases();
    laidOut_ = fitted_;
    rowsLaidOut_ = rows;
}

ENGINE_REGISTER(TouchRows) {}

}  // namespace StudioWorbel::WorbelColors
