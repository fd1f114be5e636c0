// Touch targets a small finger hits on any screen.
//
// TouchTargetSize, on a button: the button is never smaller than `minFraction` of the screen's short side
// (a tenth by default), whatever the screen's shape. It grows its authored size (sizeDelta) to that
// minimum, so its picture, which is anchored inside it, grows with it; its anchors, pivot and position
// stay, so a corner button stays in its corner.
//
//     { "type": "TouchTargetSize" }                          // on "HomeButton", "Finish", ...
//
// WrappingBar, on a bar of equal buttons (the palette): lays out its button children (those with a
// Selectable and without an ignoring LayoutElement; a panel hanging off the bar stays as it is) as cells of
// at least `cell` units and at least the touch minimum, `spacing` apart inside `padding`, in as few rows as
// fit between `sideMargin` units kept free at both sides of the canvas, the rows as even as they can be (ten
// colours in two rows are two rows of five). The bar takes the size of its rows; its own anchors and pivot
// stay, so it keeps its place on the screen.
//
// Both follow the screen at once: they lay out when enabled and again after every frame's updates, so a
// window resize or a turn of the device shows the new layout in the very next frame.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

// A tenth (or `fraction`) of the screen's short side, in the UI units of the canvas above `component`.
float MinTouchUnits(const Engine::Component* component, float fraction);

class TouchTargetSize : public Engine::Component {
    ENGINE_OBJECT(TouchTargetSize, Engine::Component)
public:
    float minFraction = 0.1f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("minFraction", minFraction);
    }

    void Fit();

protected:
    void OnCreate() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    Engine::Vec2 authored_;
};

class WrappingBar : public Engine::Component {
    ENGINE_OBJECT(WrappingBar, Engine::Component)
public:
    float cell = 66.0f;
    float spacing = 12.0f;
    float padding = 12.0f;
    float sideMargin = 170.0f;
    float minFraction = 0.1f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("cell", cell);
        v("spacing", spacing);
        v("padding", padding);
        v("sideMargin", sideMargin);
        v("minFraction", minFraction);
    }

    void Fit();
    int rows() const { return rows_; }

protected:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    int rows_ = 1;
};

}  // namespace StudioWorbel::WorbelColors
