// CameraFacingBillboard: keeps an object turned the way its camera looks (clouds, sprites in 3D).
//
// After each frame's updates the object looks along `m_Camera`'s forward direction with the camera's up
// as its up, so it always shows the camera the same face, wherever it stands. Without a camera it stays
// as it is.
//
//     "CameraFacingBillboard": { "m_Camera": "#MainCamera" }
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"

namespace StudioWorbel::WorbelColors {

class CameraFacingBillboard : public Engine::Component {
    ENGINE_OBJECT(CameraFacingBillboard, Engine::Component)
public:
    Engine::Ref<Engine::Camera> m_Camera;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("m_Camera", m_Camera);
    }

protected:
    void LateUpdate() override;
};

}  // namespace StudioWorbel::WorbelColors
