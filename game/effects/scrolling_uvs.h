// ScrollingUVs: scrolls a texture of one of the renderer's materials (rivers, conveyor belts, clouds).
//
// After each frame's updates `uvOffset` grows by `uvAnimationRate` per second and becomes the offset of
// the texture `textureName` of material `materialIndex`, on the renderer's own material copies
// (Renderer::materials(), made on first use, so the shared material is left alone). While the renderer
// is disabled the offset goes to "_BumpMap" instead. A `materialIndex` outside the renderer's
// materials does nothing (logged once).
//
//     "ScrollingUVs": { "materialIndex": 0, "uvAnimationRate": [0.2, 0], "textureName": "_MainTex" }
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class ScrollingUVs : public Engine::Component {
    ENGINE_OBJECT(ScrollingUVs, Engine::Component)
public:
    int materialIndex = 0;
    Engine::Vec2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    Engine::Vec2 uvOffset;  // runtime

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("materialIndex", materialIndex);
        v("uvAnimationRate", uvAnimationRate);
        v("textureName", textureName);
    }

protected:
    void LateUpdate() override;

private:
    bool warned_ = false;
};

}  // namespace StudioWorbel::WorbelColors
