// OcclusionShader: mirrors `occlusion` (0 to 1, meant to be driven by an animation) into the "_Occlu"
// override of the renderer on its own object (material slot 0).
//
// When enabled it writes "_Occlu" = 1 and starts a light-weight sequence on the CoroutineHolder that, once
// per frame, writes the value again only when `occlusion` has changed since the last write. Disabling the
// component ends the sequence at its next step; enabling it again before then keeps the running one. The
// sequence also ends when the component is destroyed.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace StudioWorbel::WorbelColors {

class OcclusionShader : public Engine::Component {
    ENGINE_OBJECT(OcclusionShader, Engine::Component)
public:
    float occlusion = 1.0f;
    float currentOcclu = 1.0f;  // last value written

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("occlusion", occlusion);
    }

    OcclusionShader() { SetWantsUpdates(false); }

    bool running() const { return running_; }

protected:
    void OnEnable() override;
    void OnDisable() override { abort_ = true; }

private:
    bool Step();
    void Write();

    Engine::Ref<Engine::Renderer> renderer_;
    Engine::MaterialPropertyBlock block_;
    bool abort_ = false;
    bool running_ = false;
};

}  // namespace StudioWorbel::WorbelColors
