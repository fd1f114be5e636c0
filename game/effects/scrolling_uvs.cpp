/*
 * Adds to a running texture offset each frame, then writes it to one chosen material. The offset
 * advances before any check, so it keeps counting while there is no renderer or material to show
 * it.
 */
#include "game/effects/scrolling_uvs.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace StudioWorbel::WorbelColors {

void ScrollingUVs::LateUpdate() {
    uvOffset = uvOffset + uvAnimationRate * Engine::Time::deltaTime();
    auto* renderer = GetComponent<Engine::Renderer>();
    if (!renderer) return;
    const std::vector<Engine::Material*> materials = renderer->materials();
    // The range is tested before the element is read; an empty slot counts as missing too.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size()) ||
        !materials[static_cast<size_t>(materialIndex)]) {
        // warned_ is never cleared, so a later bad index stays silent.
        if (!warned_)
            Engine::Log::Warning("ScrollingUVs on " + gameObject()->name() + ": no material at index " +
                                 std::to_string(materialIndex));
        warned_ = true;
        return;
    }
    Engine::Material* m = materials[static_cast<size_t>(materialIndex)];
    m->SetTextureOffset(renderer->enabled() ? textureName : std::string("_BumpMap"), uvOffset);
}

ENGINE_REGISTER(ScrollingUVs) {}

}  // namespace StudioWorbel::WorbelColors
