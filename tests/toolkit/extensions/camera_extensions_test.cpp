#include "toolkit/extensions/camera_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

using Engine::Vec3;
using StudioWorbel::Tools::Extensions::ViewportPointToPlanePoint;

namespace {

class CameraExtensionsTest : public EngineTest {};

TEST_F(CameraExtensionsTest, ViewportPointMeetsThePlane) {
    auto* go = Engine::GameObject::Create("Cam");
    go->transform()->SetLocalPosition({0, 2, 0});
    auto* cam = go->AddComponent<Engine::Camera>();

    // The centre of the view looks straight along +z.
    const Vec3 wall = ViewportPointToPlanePoint(*cam, {0.5f, 0.5f, 0.0f}, {0, 0, 1}, {0, 0, 10});
    EXPECT_NEAR(wall.x, 0.0f, 1e-4f);
    EXPECT_NEAR(wall.y, 2.0f, 1e-4f);
    EXPECT_NEAR(wall.z, 10.0f, 1e-4f);

    // A point in the lower half reaches the ground in front of the camera, on the ray through it.
    const Vec3 ground = ViewportPointToPlanePoint(*cam, {0.5f, 0.2f, 0.0f}, {0, 1, 0}, {0, 0, 0});
    EXPECT_NEAR(ground.y, 0.0f, 1e-4f);
    EXPECT_GT(ground.z, 0.0f);
    const Engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.2f, 0.0f});
    const Vec3 toGround = (ground - ray.origin).Normalized();
    EXPECT_NEAR(Vec3::Dot(toGround, ray.direction), 1.0f, 1e-4f);
}

}  // namespace
