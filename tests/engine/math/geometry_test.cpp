/*
 * Checks ray hits on planes and boxes and point tests on boxes and rectangles. The edge rules
 * differ between shapes: a box includes its faces, whereas a rectangle leaves out its upper edges.
 * Rays normalise their direction, so hit distances are in world units.
 */
#include "engine/math/geometry.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Geometry, RayAgainstPlane) {
    const Ray ray(Vec3{0, 5, 0}, Vec3{0, -10, 0});
    EXPECT_EQ(ray.direction, Vec3::Down);
    EXPECT_EQ(ray.GetPoint(2.0f), (Vec3{0, 3, 0}));

    const Plane ground(Vec3{0, 3, 0}, Vec3{0, 1, 0});  // normalised, through y = 1
    float enter = -1.0f;
    ASSERT_TRUE(ground.Raycast(ray, enter));
    EXPECT_FLOAT_EQ(enter, 4.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vec3{7, 3, 7}), 2.0f);

    // A miss still writes enter: negative for a plane behind the ray and 0 for a parallel one. The
    // return value therefore has to be checked first.
    EXPECT_FALSE(ground.Raycast(Ray(Vec3{0, 5, 0}, Vec3::Up), enter));  // plane behind
    EXPECT_LT(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vec3{0, 5, 0}, Vec3::Right), enter));  // parallel
    EXPECT_EQ(enter, 0.0f);
}

TEST(Geometry, BoundsEncapsulateContainAndRay) {
    Bounds b(Vec3::Zero, Vec3::Zero);
    b.Encapsulate(Vec3{2, -1, 0});
    b.Encapsulate(Vec3{-2, 3, 4});
    EXPECT_EQ(b.Min(), (Vec3{-2, -1, 0}));
    EXPECT_EQ(b.Max(), (Vec3{2, 3, 4}));
    EXPECT_TRUE(b.Contains(Vec3{2, 3, 4}));  // faces are inside
    EXPECT_FALSE(b.Contains(Vec3{2.01f, 0, 1}));

    float d = -1.0f;
    ASSERT_TRUE(b.IntersectRay(Ray(Vec3{0, 1, -10}, Vec3::Forward), d));
    EXPECT_FLOAT_EQ(d, 10.0f);
    ASSERT_TRUE(b.IntersectRay(Ray(Vec3{0, 1, 2}, Vec3::Forward), d));
    EXPECT_EQ(d, 0.0f);                                                  // starting inside
    EXPECT_FALSE(b.IntersectRay(Ray(Vec3{0, 1, 10}, Vec3::Forward)));    // box behind
    EXPECT_FALSE(b.IntersectRay(Ray(Vec3{5, 1, -10}, Vec3::Forward)));   // parallel miss
    // In steps of (1, 1, 0), x lies inside the box from 8 to 12 and y from 9 to 13. The ranges
    // overlap from 9 to 12, so the ray hits.
    EXPECT_TRUE(b.IntersectRay(Ray(Vec3{-10, -10, 2}, Vec3{1, 1, 0})));  // diagonal hit
}

TEST(Geometry, RectIsHalfOpen) {
    // Position (1, 2) and size (3, 4) cover x from 1 up to 4 and y from 2 up to 6, with 4 and 6
    // themselves outside.
    const Rect r(1, 2, 3, 4);
    EXPECT_TRUE(r.Contains(Vec2{1, 2}));
    EXPECT_TRUE(r.Contains(Vec2{3.9f, 5.9f}));
    EXPECT_FALSE(r.Contains(Vec2{4, 3}));
    EXPECT_FALSE(r.Contains(Vec2{2, 6}));
    EXPECT_TRUE(Rect(4, 6, -3, -4).Contains(Vec2{2, 3}));  // negative size extends the other way
    EXPECT_EQ(r.XMax(), 4.0f);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
}

}  // namespace
}  // namespace Engine
