// Delimitor (toolkit): the limits of one camera target, on any object (registered as "Tools.Delimitor").
//
//     { "type": "Tools.Delimitor", "up": 60, "down": 10, "left": 45, "right": 45,
//       "bounds": [-4, -2, 8, 4], "limits": [1, 1, 1, 1], "useElasticity": true, "elasticity": 0.2 }
//
// Orbit: Limit(rotation) keeps the pitch within [base - down, base + up] and the yaw within
// [base - left, base + right] around the base angles of this object's own orientation. The angles are
// measured as offsets from the base, wrapped to [-180, 180], so an arc crossing the back of the circle
// (a base yaw near 180) is honoured instead of snapping to its far end. `around` frees the yaw, `circular`
// both (read as Circular() and Spherical()). The roll is always dropped.
//
// Pan: `bounds` is the allowed area (xMin, yMin, width, height); `limits` (left, bottom, right, top) how far
// beyond it the pan may overshoot. With `useElasticity` every limit is soft: a value beyond it moves back
// by the fraction k = elasticity x frame time (at most all the way) per call, so the camera gives way and
// is pulled back over the following frames at the same speed whatever the frame rate. Without it the
// limits are hard. `center` is kept with the component; nothing reads it.
#pragma once

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/math/math.h"

namespace StudioWorbel::Tools {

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
    Engine::Vec4 bounds;  // xMin, yMin, width, height
    Engine::Vec4 limits;  // overshoot left, bottom, right, top
    bool useElasticity = true;
    float elasticity = 0.2f;  // pull per second
    Engine::Vec3 center{0.0f, 0.0f, -5.0f};

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("circular", circular);
        v("around", around);
        v("up", up);
        v("down", down);
        v("right", right);
        v("left", left);
        v("bounds", bounds);
        v("limits", limits);
        v("useElasticity", useElasticity);
        v("elasticity", elasticity);
        v("center", center);
    }

    Delimitor() { SetWantsUpdates(false); }

    bool Spherical() const { return circular; }
    bool Circular() const { return around; }

    Engine::Rect Bounds() const { return {bounds.x, bounds.y, bounds.z, bounds.w}; }
    // The fraction of the way back a soft limit pulls in one frame.
    float Pull() const;

    Engine::Quat Limit(const Engine::Quat& rotation) const;
    Engine::Vec2 Limit(Engine::Vec2 position) const;
    // The limited centre of the rectangle the camera sees on its target's plane.
    Engine::Vec2 Limit(const Engine::Rect& seen) const;

private:
    float LimitAxis(float centre, float size, float boundSize, float overLow, float overHigh, bool horizontal,
                    float other) const;
};

}  // namespace StudioWorbel::Tools
