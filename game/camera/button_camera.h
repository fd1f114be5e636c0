// ButtonCamera: on-screen buttons that steer the free camera by an axis (its type Data).
//
//     { "type": "ButtonCamera", "refCam": "#MainCamera", "axisToSend": [1, 0, 0] }
//     pointer-down list -> SendAxis, pointer-up list -> ResetAxis
//
// Without a live camera reference both log "Camera reference doesn't exist !" as an error.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class CameraManned;

class ButtonCamera : public Engine::Component {
    ENGINE_OBJECT(ButtonCamera, Engine::Component)
public:
    Engine::Ref<CameraManned> refCam;
    Engine::Vec3 axisToSend;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("refCam", refCam);
        v("axisToSend", axisToSend);
    }

    ButtonCamera() { SetWantsUpdates(false); }

    void SendAxis();
    void ResetAxis();
};

}  // namespace StudioWorbel::WorbelColors
