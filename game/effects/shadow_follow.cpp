/*
 * Records a rotation on enable, then each LateUpdate rebuilds the position axis by axis from the
 * target or the locked point.
 */
#include "game/effects/shadow_follow.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

void ShadowFollow::OnEnable() {
    defaultRotation = transform()->localRotation();
    transform()->SetRotation(defaultRotation);
}

void ShadowFollow::LateUpdate() {
    Engine::Transform* followed = target.Get();
    if (!followed) return;
    const Engine::Vec3 goal = followed->position();
    // Set again every frame, so a turning parent cannot turn the shadow.
    transform()->SetRotation(defaultRotation);
    // With Y locked at 0.01, a target at (3, 5, 7) gives (3, 0.01, 7).
    transform()->SetPosition({IsLocked(LockAxis::X) ? lockedPosition.x : goal.x,
                              IsLocked(LockAxis::Y) ? lockedPosition.y : goal.y,
                              IsLocked(LockAxis::Z) ? lockedPosition.z : goal.z});
}

ENGINE_REGISTER(ShadowFollow) {}

}  // namespace StudioWorbel::WorbelColors
