// Projecting a viewport point onto a world plane.
//
//     Vec3 ground = ViewportPointToPlanePoint(cam, Vec3(0.5f, 0.5f, 0), Vec3(0, 1, 0), Vec3(0, 0, 0));
// The line runs through the viewport point's world positions at depth z and at z + the near clip
// distance. When that line is parallel to the plane there is no meeting point: the depth-z point is returned.
#pragma once

#include "engine/math/vector.h"

namespace Engine {
class Camera;
}

namespace StudioWorbel::Tools::Extensions {

Engine::Vec3 ViewportPointToPlanePoint(const Engine::Camera& c, Engine::Vec3 viewportPoint,
                                       Engine::Vec3 planeNormal, Engine::Vec3 planePoint);

}  // namespace StudioWorbel::Tools::Extensions
