/*
 * Decides which canvases draw and in what order, how many screen pixels one UI unit covers, and
 * what a component inherits from the groups above it. Canvas::size divides the screen by
 * scaleFactor, which asks an enabled CanvasScaler on the same object and is 1 without one.
 * Canvas::Of resolves nesting, and allCanvases relies on it to list root canvases alone. Results
 * are worked out on each call, so a changed screen size or parent shows at once.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(Canvas) {
    type.Tracked();
}
ENGINE_REGISTER(CanvasScaler) {}
ENGINE_REGISTER(CanvasGroup) {}

namespace {
constexpr int kUILayer = 5;
}

void Canvas::OnCreate() {
    gameObject()->SetLayer(kUILayer);
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ComputeScale(Screen::width(), Screen::height());
    return 1.0f;
}

Vec2 Canvas::size() const {
    float k = scaleFactor();
    return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

Canvas* Canvas::Of(const Component* component) {
    if (!component) return nullptr;
    Canvas* found = nullptr;
    // The outermost canvas is the one that draws (nested canvases only group).
    for (Transform* t = component->transform(); t; t = t->parent())
        if (auto* c = t->GetComponent<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return out;
    for (Canvas* c : rt->Enabled<Canvas>()) {
        if (c->gameObject()->GetComponent<Canvas>() != c) continue;  // an object draws through its first
        if (Of(c) != c) continue;                                    // nested: drawn by its root canvas
        out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which Enabled listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : allCanvases()) RunLayoutPass(c->gameObject());
}

float CanvasScaler::ComputeScale(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A reference side of zero or less has no usable ratio or logarithm, so the canvas stays
    // unscaled.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // The ratios are compared as powers of two. An 800 x 600 reference on a 1600 x 600 screen
    // gives lw = 1 and lh = 0: Expand yields 1, Shrink 2, and a match of 0.5 yields 2^0.5, about
    // 1.41.
    float lw = std::log2(static_cast<float>(std::max(screenWidth, 1)) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(std::max(screenHeight, 1)) / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::pow(2.0f, std::min(lw, lh));
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::pow(2.0f, std::max(lw, lh));
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

namespace {
// Climbs from the component's own object to the top of the hierarchy, skipping disabled groups. A
// null component visits none, so the callers return their starting values: alpha 1, or true.
template <class F>
void ForGroups(const Component* component, F&& f) {
    for (Transform* t = component ? component->transform() : nullptr; t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled()) f(*g);
}
}  // namespace

// Nested groups multiply: 0.5 inside 0.5 gives 0.25.
float CanvasGroup::AlphaOf(const Component* component) {
    float a = 1.0f;
    ForGroups(component, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableOf(const Component* component) {
    bool v = true;
    ForGroups(component, [&](CanvasGroup& g) { v = v && g.interactable; });
    return v;
}

bool CanvasGroup::BlocksRaycastsOf(const Component* component) {
    bool v = true;
    ForGroups(component, [&](CanvasGroup& g) { v = v && g.blocksRaycasts; });
    return v;
}

}  // namespace Engine
