// CameraWidthFit, on a camera: on a screen narrower than `designAspect` (width / height) the camera's
// vertical field of view widens so that it still shows the full width it shows at the design shape; the
// world is never cut at the sides on a tall phone. On wider screens the authored field of view stays.
//
//     { "type": "CameraWidthFit", "designAspect": 1.7778 }
//
// It follows the screen after every frame's updates, so a window resize or a turn shows at once.
#pragma once

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class CameraWidthFit : public Engine::Component {
    ENGINE_OBJECT(CameraWidthFit, Engine::Component)
public:
    float designAspect = 16.0f / 9.0f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("designAspect", designAspect);
    }

    void Fit();

protected:
    void OnCreate() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    float authoredFov_ = 0.0f;
};

}  // namespace StudioWorbel::WorbelColors
