// Delimitor: the limits of the free camera's orbit around a target, on the target's object.
//
//     { "type": "Delimitor", "up": 60, "down": 10, "left": 45, "right": 45, "globalRotation": [0, 180, 0] }
//
// Limit(rotation) keeps the pitch within [base - down, base + up] and the yaw within [base - left,
// base + right], where the base pitch and yaw are those of `globalRotation`; the roll is always dropped.
// Both angles are measured from the base and wrapped into [-180, 180] first, so an allowed arc that
// crosses the back of the circle (a base yaw near 180) is honoured instead of snapping to the far limit.
// `around` frees the yaw (read as Circular()), `circular` frees both (read as Spherical()).
// `center`, `init` and `ret` are kept with the component; the free camera reads none of them.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class Delimitor : public Engine::Component {
    ENGINE_OBJECT(Delimitor, Engine::Component)
public:
    // ---- settings ----
    bool circular = false;
    bool around = false;
    float up = 75.0f;  // degrees
    float down = 40.0f;
    float right = 90.0f;
    float left = 90.0f;
    Engine::Quat globalRotation = Engine::Quat::Identity;
    Engine::Vec3 center{0.0f, 0.0f, -5.0f};
    bool init = false;
    Engine::Quat ret = Engine::Quat::Identity;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("circular", circular);
        v("around", around);
        v("up", up);
        v("down", down);
        v("right", right);
        v("left", left);
        v("globalRotation", globalRotation);
        v("center", center);
        v("init", init);
        v("ret", ret);
    }

    Delimitor() { SetWantsUpdates(false); }

    bool Spherical() const { return circular; }
    bool Circular() const { return around; }
    void Init() {}

    Engine::Quat Limit(const Engine::Quat& rotation) const;

    // Brings an angle in degrees towards (-180, 180] by its integer part: above 180 loses 360, then below
    // -180 gains 360 (so 180.5 stays, 181 gives -179).
    static float ClampAngle(float value);
};

}  // namespace StudioWorbel::WorbelColors
