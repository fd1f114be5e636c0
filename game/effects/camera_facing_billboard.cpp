/*
 * Copies the camera's direction instead of aiming at its position, in LateUpdate so that camera
 * moves made during Update are already included.
 */
#include "game/effects/camera_facing_billboard.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace StudioWorbel::WorbelColors {

void CameraFacingBillboard::LateUpdate() {
    Engine::Camera* camera = m_Camera.Get();
    if (!camera) return;
    const Engine::Transform* view = camera->transform();
    transform()->LookAt(transform()->position() + view->forward(), view->up());
}

ENGINE_REGISTER(CameraFacingBillboard) {}

}  // namespace StudioWorbel::WorbelColors
