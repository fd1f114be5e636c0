/*
 * Plays a sprite sheet by shifting the texture offset of the renderer's material from cell to
 * cell. OnEnable checks the grid, has SheetMaterial scale the texture to one cell, then starts the
 * UpdateTiling coroutine, which steps through the cells once or in a loop.
 */
#include "game/effects/animate_uv.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace StudioWorbel::WorbelColors {

float AnimateUV::RunTimeInSeconds() const {
    // A sheet of 4 by 2 cells at 8 frames per second takes 1 second.
    return static_cast<float>(Columns * Rows) / FramesPerSecond;
}

Engine::Material* AnimateUV::SheetMaterial() {
    // The scale is set only when the material is first fetched; later calls return the kept one.
    if (Engine::Material* m = sheet_.Get()) return m;
    auto* renderer = GetComponent<Engine::Renderer>();
    Engine::Material* copy = renderer ? renderer->material() : nullptr;
    if (!copy) return nullptr;
    copy->SetTextureScale("_MainTex", {1.0f / static_cast<float>(Columns), 1.0f / static_cast<float>(Rows)});
    sheet_ = copy;
    return copy;
}

// The copy is made before the first cell is shown, so the shared material is never written.
void AnimateUV::OnEnable() {
    if (Columns < 1 || Rows < 1) {
        Engine::Log::Warning("AnimateUV on " + gameObject()->name() +
                             ": a sheet needs at least one column and row");
        return;
    }
    if (!SheetMaterial()) {
        Engine::Log::Warning("AnimateUV on " + gameObject()->name() + ": no renderer with a material");
        return;
    }
    tiling_ = StartTask(UpdateTiling());
}

Engine::Task AnimateUV::UpdateTiling() {
    const float columns = static_cast<float>(Columns);
    const float rows = static_cast<float>(Rows);
    do {
        // Rows run from the highest offset down: 4 columns and 2 rows start at (0, 0.5), reach
        // (0.75, 0.5), then go on at (0, 0).
        for (int i = Rows - 1; i >= 0; --i) {
            const float y = static_cast<float>(i) / rows;
            for (int j = 0; j < Columns; ++j) {
                Engine::Material* m = sheet_.Get();
                if (!m) co_return;
                m->SetTextureOffset("_MainTex", {static_cast<float>(j) / columns, y});
                // Tested after the offset is set, so a rate of zero or below shows the first cell
                // as a still and never divides by zero.
                if (!(FramesPerSecond > 0.0f)) co_return;
                co_await Engine::WaitForSeconds(1.0f / FramesPerSecond);
            }
        }
    } while (!RunOnce);
}

ENGINE_REGISTER(AnimateUV) {}

}  // namespace StudioWorbel::WorbelColors
