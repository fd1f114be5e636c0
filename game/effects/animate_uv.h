// AnimateUV: plays a sprite sheet of Columns x Rows cells laid out on the renderer's main texture.
//
// The renderer gets its own copy of its material (Renderer::material()), so other objects sharing the
// material keep their look; the copy's "_MainTex" scale becomes one cell (1 / Columns, 1 / Rows). While
// enabled, a frame task walks the cells from the top row down, left to right in each row, holding each one
// 1 / FramesPerSecond seconds, then ends (RunOnce) or starts again at the top row. A 2 x 2 sheet shows
// the offsets (0, 0.5), (0.5, 0.5), (0, 0), (0.5, 0).
//
// Disabling the component stops the sheet; enabling it again starts from the top row.
// A sheet with fewer than one column or row is ignored (logged); a rate of 0 or less shows the first cell
// and stays there. RunTimeInSeconds() is the length of one pass (2.5 s with the defaults), for designers
// who chain an animation after it.
//
//     "AnimateUV": { "Columns": 4, "Rows": 2, "FramesPerSecond": 8, "RunOnce": false }
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {
class Material;
}

namespace StudioWorbel::WorbelColors {

class AnimateUV : public Engine::Component {
    ENGINE_OBJECT(AnimateUV, Engine::Component)
public:
    int Columns = 5;
    int Rows = 5;
    float FramesPerSecond = 10.0f;
    bool RunOnce = true;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("Columns", Columns);
        v("Rows", Rows);
        v("FramesPerSecond", FramesPerSecond);
        v("RunOnce", RunOnce);
    }

    float RunTimeInSeconds() const;

protected:
    void OnCreate() override { SetWantsUpdates(false); }
    void OnEnable() override;
    void OnDisable() override { StopTask(tiling_); }

private:
    // The renderer's own material with the cell scale applied, made on first use; nullptr without one.
    Engine::Material* SheetMaterial();
    Engine::Task UpdateTiling();

    Engine::Ref<Engine::Material> sheet_;
    Engine::TaskHandle tiling_;
};

}  // namespace StudioWorbel::WorbelColors
