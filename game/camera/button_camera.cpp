/*
 * Stores an axis in the free camera on press and zero on release; the camera keeps turning by the
 * stored value each frame until ResetAxis clears it.
 */
#include "game/camera/button_camera.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "game/camera/camera_manned.h"

namespace StudioWorbel::WorbelColors {

namespace {
// The reference is resolved anew on each call, so both methods log and do nothing without a
// camera.
CameraManned* Live(const Engine::Ref<CameraManned>& camera) {
    CameraManned* cam = camera.Get();
    if (!cam) Engine::Log::Error("Camera reference doesn't exist !");
    return cam;
}
}  // namespace

void ButtonCamera::SendAxis() {
    if (CameraManned* cam = Live(refCam)) cam->inputAxis = axisToSend;
}

void ButtonCamera::ResetAxis() {
    if (CameraManned* cam = Live(refCam)) cam->inputAxis = Engine::Vec3::Zero;
}

ENGINE_REGISTER(ButtonCamera) {
    type.Method("SendAxis", &ButtonCamera::SendAxis);
    type.Method("ResetAxis", &ButtonCamera::ResetAxis);
}

}  // namespace StudioWorbel::WorbelColors
