// WaterEffect: animated caustics, cycling a list of frame textures on the object's own renderer.
//
// The engine has no projector, so the caustics are drawn by the object's renderer (typically a
// transparent, additive quad or decal mesh lying over the sea floor): each frame texture in turn becomes
// the "_MainTex" of the renderer's own material copy (Renderer::material()), so other users of the
// material are not affected. The first frame shows before the object's first frame, the next ones every
// 1 / fps seconds, in order, wrapping to the first after the last: 0, 1, 2, 0, ...
//
// No renderer or no frames: nothing happens (logged). An fps of 0 or less shows the first frame only.
//
//     "WaterEffect": { "fps": 20, "frames": ["@textures/caustic_00", "@textures/caustic_01"] }
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace Engine {
class Renderer;
}

namespace StudioWorbel::WorbelColors {

class WaterEffect : public Engine::Component {
    ENGINE_OBJECT(WaterEffect, Engine::Component)
public:
    float fps = 30.0f;
    std::vector<Engine::Ref<Engine::Texture>> frames;
    int frameIndex = 0;  // runtime: the frame shown next

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("fps", fps);
        v("frames", frames);
    }

    // Shows frames[frameIndex] and moves frameIndex on to the next frame.
    void NextFrame();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
    void OnStart() override;

private:
    Engine::Task Animate();
    Engine::Ref<Engine::Renderer> projector_;
};

}  // namespace StudioWorbel::WorbelColors
