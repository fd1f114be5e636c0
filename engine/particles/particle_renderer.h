// ParticleSystemRenderer: draws the ParticleSystem on the same object as camera-facing quads.
//
// Each particle is a square of its size, centred on it and facing the camera, coloured by the particle's
// colour times the material's "_Color" and textured with the material's "_MainTex" (white when none),
// alpha-blended, tested against the depth buffer but not writing it, far particles first. It draws in the
// 3D pass of every camera whose culling mask has the object's layer. Without a display (logic tests)
// nothing is drawn and the simulation still runs; quadsDrawn() counts what the last pass drew.
#pragma once

#include "engine/core/component.h"

namespace Engine {

class Material;

class ParticleSystemRenderer : public Component {
    ENGINE_OBJECT(ParticleSystemRenderer, Component)
public:
    Ref<Material> material;
    int sortingOrder = 0;  // lower draws first among particle renderers

    // Quads drawn by the last camera pass that drew this renderer.
    int quadsDrawn() const { return quadsDrawn_; }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("material", material);
        v("sortingOrder", sortingOrder);
    }

protected:
    void OnCreate() override { SetWantsUpdates(false); }

private:
    friend struct ParticleDrawAccess;
    int quadsDrawn_ = 0;
};

}  // namespace Engine
