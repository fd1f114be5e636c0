/*
 * Finds where the line through two world positions of one viewport point crosses a plane.
 */
#include "toolkit/extensions/camera_extensions.h"

#include <cmath>

#include "engine/render/camera.h"

namespace StudioWorbel::Tools::Extensions {

Engine::Vec3 ViewportPointToPlanePoint(const Engine::Camera& c, Engine::Vec3 viewportPoint,
                                       Engine::Vec3 planeNormal, Engine::Vec3 planePoint) {
    const Engine::Vec3 a =
        c.ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, viewportPoint.z + c.nearClipPlane});
    const Engine::Vec3 b = c.ViewportToWorldPoint(viewportPoint);
    const Engine::Vec3 along = a - b;
    const float denominator = Engine::Vec3::Dot(planeNormal, along);
    if (std::fabs(denominator) < 1e-7f) return b;
    // With normal (0, 1, 0), a plane through the origin, b.y = 4 and along.y = -2, t is -4 / -2 =
    // 2 and the result's y is 4 + 2 * -2 = 0.
    const float t = Engine::Vec3::Dot(planeNormal, planePoint - b) / denominator;
    return b + along * t;
}

}  // namespace StudioWorbel::Tools::Extensions
