/*
 * Sizes buttons and bars in canvas units from the screen's short side. Both Fit methods take their
 * minimum from MinTouchUnits and work out the layout afresh instead of adding to the last result,
 * so running them every frame does not make anything creep. TouchTargetSize needs OnCreate to have
 * stored the authored size before its first Fit.
 */
#include "game/layout/touch_target.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::WorbelColors {

float MinTouchUnits(const Engine::Component* component, float fraction) {
    const float shortSide = static_cast<float>(std::min(Engine::Screen::width(), Engine::Screen::height()));
    Engine::Canvas* canvas = Engine::Canvas::Of(component);
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Pixels become canvas units here: a tenth of a 1080 pixel short side at scale 2 is 54 units.
    // The floor keeps a zero scale from dividing by zero.
    return fraction * shortSide / std::max(scale, 1e-4f);
}

// Must run before Fit, which overwrites sizeDelta: read later, a grown size would pass for the
// authored one and the button could not shrink back.
void TouchTargetSize::OnCreate() {
    if (auto* rt = GetComponent<Engine::RectTransform>()) authored_ = rt->sizeDelta;
}

void TouchTargetSize::Fit() {
    auto* rt = GetComponent<Engine::RectTransform>();
    if (!rt) return;
    // Rounded up a little, so float noise never leaves a target a hair under the minimum.
    const float least = std::ceil(MinTouchUnits(this, minFraction) + 0.5f);
    // The anchors may already span part of the size (a button stretched over its parent): only what the
    // span lacks goes into sizeDelta.
    const Engine::Rect r = rt->rect();
    // The anchors' share, whatever the last Fit wrote. With span 0, authored 80 and least 109,
    // sizeDelta becomes 109; with span 200 and authored -20, the 180 is enough and -20 stays.
    const Engine::Vec2 span{r.width - rt->sizeDelta.x, r.height - rt->sizeDelta.y};
    rt->sizeDelta = {std::max(span.x + authored_.x, least) - span.x,
                     std::max(span.y + authored_.y, least) - span.y};
}

void WrappingBar::Fit() {
    auto* bar = GetComponent<Engine::RectTransform>();
    Engine::Canvas* canvas = Engine::Canvas::Of(this);
    if (!bar || !canvas) return;
    std::vector<Engine::RectTransform*> cells;
    for (Engine::Transform* child : transform()->children()) {
        Engine::GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        if (auto* le = go->GetComponent<Engine::LayoutElement>(); le && le->ignoreLayout) continue;
        if (!go->GetComponent<Engine::Selectable>()) continue;  // a panel hanging off the bar
        if (auto* rt = go->GetComponent<Engine::RectTransform>()) cells.push_back(rt);
    }
    if (cells.empty()) return;
    const float size = std::max(cell, std::ceil(MinTouchUnits(this, minFraction) + 0.5f));
    const float step = size + spacing;
    // One spacing is added back because a row of k cells has only k - 1 gaps.
    const float room = canvas->size().x - 2.0f * sideMargin - 2.0f * padding + spacing;
    const int n = static_cast<int>(cells.size());
    // At least one cell per row, even on a canvas too narrow for it, so the divisions below never
    // meet a zero.
    const int fit = std::clamp(static_cast<int>(room / step), 1, n);
    rows_ = (n + fit - 1) / fit;
    const int perRow = (n + rows_ - 1) / rows_;  // even rows
    bar->sizeDelta = {perRow * step - spacing + 2.0f * padding, rows_ * step - spacing + 2.0f * padding};
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow, column = i % perRow;
        // Seven cells at four per row leave three in the last row, placed at -1, 0 and 1 steps
        // from the middle.
        const int inRow = std::min(perRow, n - row * perRow);
        Engine::RectTransform* rt = cells[static_cast<size_t>(i)];
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {size, size};
        // Rows from the top; a short last row is centred.
        rt->anchoredPosition = {(column - (inRow - 1) * 0.5f) * step, ((rows_ - 1) * 0.5f - row) * step};
    }
}

ENGINE_REGISTER(TouchTargetSize) {}
ENGINE_REGISTER(WrappingBar) {}

}  // namespace StudioWorbel::WorbelColors
