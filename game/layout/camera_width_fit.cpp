/*
 * Widens the camera's vertical field of view on screens narrower than the design shape, working
 * from the authored angle each time.
 */
#include "game/layout/camera_width_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/gpu/screen.h"
#include "engine/render/camera.h"

namespace StudioWorbel::WorbelColors {

void CameraWidthFit::OnCreate() {
    // Must be read before Fit first overwrites the camera's angle; starting from a fitted angle
    // would widen it further every frame.
    if (auto* camera = GetComponent<Engine::Camera>()) authoredFov_ = camera->fieldOfView;
}

void CameraWidthFit::Fit() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera || authoredFov_ <= 0.0f || designAspect <= 0.0f) return;
    const float aspect = static_cast<float>(std::max(Engine::Screen::width(), 1)) /
                         static_cast<float>(std::max(Engine::Screen::height(), 1));
    if (aspect >= designAspect) {
        camera->fieldOfView = authoredFov_;
        return;
    }
    // Visible width goes with tan(half angle) * aspect, so the tangent grows as the aspect
    // shrinks: 60 degrees authored for 16:9 becomes about 91.5 on a square screen.
    const float halfTan =
        std::tan(authoredFov_ * 0.5f * static_cast<float>(M_PI) / 180.0f) * designAspect / aspect;
    camera->fieldOfView = std::min(2.0f * std::atan(halfTan) * 180.0f / static_cast<float>(M_PI), 150.0f);
}

ENGINE_REGISTER(CameraWidthFit) {}

}  // namespace StudioWorbel::WorbelColors
