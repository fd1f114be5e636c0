// TouchRows, on a panel of stacked rows that hold touch targets (the mixing panel's recipes): each row of
// `list` (its children laid out by a layout group: those with a LayoutElement that does not ignore
// layout) is at least as tall as a touch target plus `margin`, and the panel grows by what its rows
// grew, so a target that TouchTargetSize enlarged on a small or tall screen never reaches into the next
// row. Rows keep `rowHeight` where that is already enough (a wide screen).
//
//     { "type": "TouchRows", "list": "#sheet", "rowHeight": 90, "margin": 12 }
//
// It follows the screen after every frame's updates, as the other layout components do.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class TouchRows : public Engine::Component {
    ENGINE_OBJECT(TouchRows, Engine::Component)
public:
    Engine::Ref<Engine::GameObject> list;
    float rowHeight = 90.0f;
    float margin = 12.0f;
    float minFraction = 0.1f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("list", list);
        v("rowHeight", rowHeight);
        v("margin", margin);
        v("minFraction", minFraction);
    }

    void Fit();
    // The height each row has now.
    float fittedRowHeight() const { return fitted_; }

protected:
    void OnCreate() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    Engine::Vec2 authored_;
    float fitted_ = 0.0f;
    float laidOut_ = -1.0f;
    int rowsLaidOut_ = -1;
};

}  // namespace StudioWorbel::WorbelColors
