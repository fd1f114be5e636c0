// CameraChaser: keeps its object glued in front of the main camera, `offsetZ` along the camera's forward
// direction and turned like it, placed after each frame's updates.
//
//     { "type": "CameraChaser", "offsetZ": 2 }
//
// The target is the scene's main camera object (tagged "MainCamera"), taken before the first frame; when
// it is gone the chaser takes the main camera again and stays still for that frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace StudioWorbel::WorbelColors {

class CameraChaser : public Engine::Component {
    ENGINE_OBJECT(CameraChaser, Engine::Component)
public:
    float offsetZ = 0.0f;
    Engine::Ref<Engine::Transform> target;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("offsetZ", offsetZ);
        v("target", target);
    }

protected:
    void OnStart() override;
    void LateUpdate() override;

private:
    void FindMainCamera();
    void Place();
};

}  // namespace StudioWorbel::WorbelColors
