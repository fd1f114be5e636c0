// Canvas: the root of a UI drawn over the 3D scene, and its scaler.
//
// A Canvas on a root object (with a RectTransform) draws its hierarchy after every camera, in
// hierarchy order (later siblings on top), canvases by sortingOrder. Only screen-overlay canvases exist;
// the UI never appears in a camera's own render (a photo leaves it out). UI objects live on layer "UI" (5):
// adding a Canvas or a Graphic moves its object there.
//
// CanvasScaler on the canvas object sets the scale factor:
//   ConstantPixelSize   scaleFactor as given (1: one UI unit = one pixel)
//   ScaleWithScreenSize the reference resolution is stretched to the screen, by screenMatchMode:
//                       MatchWidthOrHeight  its width (0), its height (1) or a log-blend between them
//                                           (matchWidthOrHeight)
//                       Expand              the smaller of the two ratios: the whole reference rectangle
//                                           fits on every screen and the canvas grows along the longer side
//                       Shrink              the larger one: the canvas never exceeds the reference size
//
//     auto* canvas = root->AddComponent<Canvas>();
//     auto* scaler = root->AddComponent<CanvasScaler>();
//     scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
//     scaler->referenceResolution = {1920, 1080};
//
// CanvasGroup fades and gates a subtree: alpha multiplies every graphic below it; interactable false
// makes its selectables ignore input; blocksRaycasts false lets ray casts through its graphics.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {

class Canvas : public Component {
    ENGINE_OBJECT(Canvas, Component)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool raycastTarget = true;  // graphics below take UI ray casts

    Canvas() { SetWantsUpdates(false); }

    float scaleFactor() const;
    // The canvas rectangle size in UI units (screen / scale factor).
    Vec2 size() const;
    // The canvas a component belongs to: the nearest Canvas up the hierarchy.
    static Canvas* Of(const Component* component);
    // Enabled canvases on active objects, sorted by sortingOrder then creation order.
    static std::vector<Canvas*> allCanvases();
    // Runs the layout pass (layout groups, size fitters, transform sync) on every canvas now.
    static void ForceUpdateCanvases();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("raycastTarget", raycastTarget);
    }

protected:
    void OnCreate() override;
};

class CanvasScaler : public Component {
    ENGINE_OBJECT(CanvasScaler, Component)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    CanvasScaler() { SetWantsUpdates(false); }
    // The factor for a screen of that size.
    float ComputeScale(int screenWidth, int screenHeight) const;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("screenMatchMode", screenMatchMode);
    }
};

class CanvasGroup : public Component {
    ENGINE_OBJECT(CanvasGroup, Component)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    CanvasGroup() { SetWantsUpdates(false); }
    // Products over the enabled groups from `component`'s object up to its canvas.
    static float AlphaOf(const Component* component);
    static bool InteractableOf(const Component* component);
    static bool BlocksRaycastsOf(const Component* component);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }
};

}  // namespace Engine
