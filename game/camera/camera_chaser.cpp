/*
 * Copies the main camera's pose onto this object each frame, pushed forward by an offset, and
 * looks the camera up again when the reference is empty.
 */
#include "game/camera/camera_chaser.h"

#include "engine/core/reflect.h"
#include "engine/render/camera.h"

namespace StudioWorbel::WorbelColors {

void CameraChaser::FindMainCamera() {
    Engine::Camera* main = Engine::Camera::main();
    target = main ? main->transform() : nullptr;
}

void CameraChaser::Place() {
    Engine::Transform* followed = target.Get();
    if (!followed) {
        FindMainCamera();
        return;
    }
    transform()->SetPosition(followed->position() + followed->forward() * offsetZ);
    transform()->SetRotation(followed->rotation());
}

void CameraChaser::OnStart() {
    // Replaces a target loaded through Fields; looking it up first lets Place set the pose at
    // once.
    FindMainCamera();
    Place();
}

void CameraChaser::LateUpdate() {
    Place();
}

ENGINE_REGISTER(CameraChaser) {}

}  // namespace StudioWorbel::WorbelColors
