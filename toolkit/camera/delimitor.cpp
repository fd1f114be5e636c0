/*
 * Turns a wanted camera rotation, pan position or seen rectangle into a limited one. The rectangle
 * form works axis by axis through LimitAxis, which sends the view's edges through the position
 * form. The calls keep no state, so soft limits build up only when the caller feeds each result
 * back in on the next frame.
 */
#include "toolkit/camera/delimitor.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace StudioWorbel::Tools {

float Delimitor::Pull() const {
    return Engine::Mathf::Clamp01(elasticity * Engine::Time::deltaTime());
}

Engine::Quat Delimitor::Limit(const Engine::Quat& rotation) const {
    const Engine::Vec3 angles = rotation.EulerAngles();
    const Engine::Vec3 base = transform()->rotation().EulerAngles();
    // Offsets from the base: clamping absolute angles breaks when the allowed arc crosses 180.
    const float pitch = Engine::Mathf::DeltaAngle(base.x, angles.x);
    // With a base yaw of 170, an angle of 190 gives 20 here, which the right limit can be compared
    // with directly.
    const float yaw = Engine::Mathf::DeltaAngle(base.y, angles.y);
    float limitedPitch = pitch;
    float limitedYaw = yaw;
    if (!circular) {
        limitedPitch = Engine::Mathf::Clamp(pitch, -down, up);
        if (!around) limitedYaw = Engine::Mathf::Clamp(yaw, -left, right);
    }
    if (useElasticity) {
        const float k = Pull();
        // Only the excess shrinks: pitch 80 with up 75 and k 0.1 gives 79.5, while a pitch inside
        // the limits stays as it is.
        limitedPitch = pitch + (limitedPitch - pitch) * k;
        limitedYaw = yaw + (limitedYaw - yaw) * k;
    }
    return Engine::Quat::Euler(base.x + limitedPitch, base.y + limitedYaw, 0.0f);
}

Engine::Vec2 Delimitor::Limit(Engine::Vec2 position) const {
    const Engine::Rect b = Bounds();
    const Engine::Vec2 inner{Engine::Mathf::Clamp(position.x, b.XMin(), b.XMax()),
                             Engine::Mathf::Clamp(position.y, b.YMin(), b.YMax())};
    if (!useElasticity) return inner;
    const Engine::Vec2 outer{Engine::Mathf::Clamp(position.x, b.XMin() - limits.x, b.XMax() + limits.z),
                             Engine::Mathf::Clamp(position.y, b.YMin() - limits.y, b.YMax() + limits.w)};
    // Inside the bounds inner and outer are equal, so nothing moves. With a right bound of 4 and
    // overshoot 1, position 7 is first cut to 5, then a pull of 0.1 gives 4.9.
    return outer + (inner - outer) * Pull();
}

float Delimitor::LimitAxis(float centre, float size, float boundSize, float overLow, float overHigh,
                           bool horizontal, float other) const {
    if (size < boundSize) {
        // Limits one edge. The position form clamps each axis on its own, so `other` only fills
        // the unused coordinate.
        auto at = [&](float edge) {
            const Engine::Vec2 p = horizontal ? Engine::Vec2{edge, other} : Engine::Vec2{other, edge};
            const Engine::Vec2 limited = Limit(p);
            return horizontal ? limited.x : limited.y;
        };
        // lo and hi are the centres that the limited low and high edges allow. With hard bounds -4
        // to 4, size 4 and centre 3, the edges 1 and 5 give lo 3 and hi 2, so the centre becomes
        // 2.
        const float lo = at(centre - size * 0.5f) + size * 0.5f;
        const float hi = at(centre + size * 0.5f) - size * 0.5f;
        return centre < lo ? lo : std::min(centre, hi);
    }
    // A view as large as the bounds or larger cannot fit inside them, so this axis heads for 0
    // instead.
    if (useElasticity) {
        const float c = Engine::Mathf::Clamp(centre, -overLow, overHigh);
        return c - c * Pull();
    }
    return 0.0f;
}

Engine::Vec2 Delimitor::Limit(const Engine::Rect& seen) const {
    const Engine::Vec2 c = seen.Center();
    const Engine::Rect b = Bounds();
    return {LimitAxis(c.x, seen.width, b.width, limits.x, limits.z, true, c.y),
            LimitAxis(c.y, seen.height, b.height, limits.y, limits.w, false, c.x)};
}

ENGINE_REGISTER_AS(Delimitor, "Tools.Delimitor") {}

}  // namespace StudioWorbel::Tools
