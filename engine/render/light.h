// Lighting: one directional light and an ambient term.
//
// The first enabled Light on an active object lights every lit shader from its transform's forward
// direction. With no light, lit shaders show their colours flat (ambient white), which keeps unlit scenes
// and pixel tests exact.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

class Light : public Component {
    ENGINE_OBJECT(Light, Component)
public:
    Rgba color = Rgba::White;
    float intensity = 1.0f;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("color", color);
        v("intensity", intensity);
    }

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class RenderSettings {
public:
    // The ambient colour used while a light exists (default a soft grey).
    static Rgba ambientLight();
    static void SetAmbientLight(Rgba c);
};

// Global anti-aliasing sample count for camera renders into render textures (1 = off).
class QualitySettings {
public:
    static int antiAliasing();
    static void SetAntiAliasing(int samples);  // 0 or 1 = off; clamped to 8
};

}  // namespace Engine
