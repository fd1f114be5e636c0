/*
 * Limits a rotation by measuring its pitch and yaw as offsets from a base rotation, clamping those
 * offsets and adding them back to the base.
 */
#include "game/camera/delimitor.h"

#include <cmath>

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

float Delimitor::ClampAngle(float value) {
    if (std::trunc(value) > 180.0f) value -= 360.0f;
    if (std::trunc(value) < -180.0f) value += 360.0f;
    return value;
}

Engine::Quat Delimitor::Limit(const Engine::Quat& rotation) const {
    const Engine::Vec3 angles = rotation.EulerAngles();
    const Engine::Vec3 base = globalRotation.EulerAngles();
    // Offsets from the base, in [-180, 180]: clamping absolute angles breaks when the arc crosses 180.
    float pitch = Engine::Mathf::DeltaAngle(base.x, angles.x);
    // With base yaw 180, right 45 and a yaw of -120, the offset is 60; it is clamped to 45 and
    // gives 225.
    float yaw = Engine::Mathf::DeltaAngle(base.y, angles.y);
    if (!circular) {
        pitch = Engine::Mathf::Clamp(pitch, -down, up);
        if (!around) yaw = Engine::Mathf::Clamp(yaw, -left, right);
    }
    return Engine::Quat::Euler(base.x + pitch, base.y + yaw, 0.0f);
}

ENGINE_REGISTER(Delimitor) {}

}  // namespace StudioWorbel::WorbelColors
