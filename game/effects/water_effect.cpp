/*
 * Cycles textures on a renderer: OnStart looks the renderer up and starts the Animate task, which
 * calls NextFrame at a fixed interval.
 */
#include "game/effects/water_effect.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace StudioWorbel::WorbelColors {

void WaterEffect::OnStart() {
    projector_ = GetComponent<Engine::Renderer>();
    if (!projector_.Get()) {
        Engine::Log::Warning("WaterEffect on " + gameObject()->name() + ": no renderer to show the caustics");
        return;
    }
    if (frames.empty()) {
        Engine::Log::Warning("WaterEffect on " + gameObject()->name() + ": no frames");
        return;
    }
    StartTask(Animate());
}

void WaterEffect::NextFrame() {
    Engine::Renderer* renderer = projector_.Get();
    if (!renderer || frames.empty()) return;
    // frameIndex is public, so a value outside the list restarts at 0 instead of indexing past the
    // end.
    if (frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) frameIndex = 0;
    if (Engine::Material* m = renderer->material())
        m->SetMainTexture(frames[static_cast<size_t>(frameIndex)].Get());
    frameIndex = (frameIndex + 1) % static_cast<int>(frames.size());
}

Engine::Task WaterEffect::Animate() {
    NextFrame();
    // The negated test also stops a NaN fps before the division. The interval is worked out once
    // (fps 20 gives 0.05 s), so changing fps later does not affect a running task.
    if (!(fps > 0.0f)) co_return;
    const Engine::WaitForSeconds interval(1.0f / fps);
    while (true) {
        co_await interval;
        NextFrame();
    }
}

ENGINE_REGISTER(WaterEffect) {}

}  // namespace StudioWorbel::WorbelColors
