// ShadowFollow: a blob shadow that follows its target on some axes and stays put on the others.
//
// After each frame's updates the shadow takes the target's world position, except on the axes whose flag
// is in `axisLocked`: those keep the component of `lockedPosition`. With the default `Y` the shadow
// slides under the target on x and z at a fixed height; `XYZ` pins it to `lockedPosition`, no flag (0)
// copies the target. Its rotation never follows the target: the local rotation it had when enabled
// becomes its world rotation.
//
//     "ShadowFollow": { "axisLocked": 2, "target": "#fox", "lockedPosition": [0, 0.01, 0] }
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class ShadowFollow : public Engine::Component {
    ENGINE_OBJECT(ShadowFollow, Engine::Component)
public:
    enum class LockAxis : int32_t { X = 1, Y = 2, XY = 3, Z = 4, XZ = 5, YZ = 6, XYZ = 7 };

    LockAxis axisLocked = LockAxis::Y;
    Engine::Ref<Engine::Transform> target;
    Engine::Vec3 lockedPosition;
    Engine::Quat defaultRotation;  // runtime

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("axisLocked", axisLocked);
        v("target", target);
        v("lockedPosition", lockedPosition);
    }

    bool IsLocked(LockAxis axis) const {
        return (static_cast<int32_t>(axisLocked) & static_cast<int32_t>(axis)) != 0;
    }

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace StudioWorbel::WorbelColors
