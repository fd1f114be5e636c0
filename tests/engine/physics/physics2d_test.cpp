/*
 * Casts 2D rays at circle and box colliders and checks what is hit, in which order and with which
 * distance, point and normal. The fixture places one collider per new object and the tests then
 * adjust its size, scale, rotation, layer or trigger flag. Query options are static members of
 * Physics2D, so a change made in the middle of a test still holds for its later casts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "support/engine_fixture.h"

using namespace Engine;

class Raycasts2D : public EngineTest {
protected:
    template <class T>
    T* Make(const char* name, Vec3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<T>();
    }
};

TEST_F(Raycasts2D, HitsCirclesAndBoxesSortedByDistance) {
    auto* circle = Make<CircleCollider2D>("Circle", {5, 0, 3});
    circle->radius = 1.0f;
    auto* box = Make<BoxCollider2D>("Box", {10, 0, 0});
    box->size = {2, 2};
    box->transform()->SetRotation(Quat::Euler(0, 0, 45));  // a diamond: its left corner at x = 10 - sqrt(2)
    Make<CircleCollider2D>("Aside", {5, 5, 0});

    // The direction has length 3, yet the distances come back in world units, so it is normalised.
    // The circle's z of 3 plays no part: its left edge is at 5 - 1 = 4.
    auto hits = Physics2D::RaycastAll({0, 0}, {3, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider.Get(), circle);
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-5f);
    EXPECT_TRUE(Approximately(hits[0].point, Vec2{4, 0}, 1e-5f));
    EXPECT_TRUE(Approximately(hits[0].normal, Vec2{-1, 0}, 1e-5f));
    EXPECT_EQ(hits[1].collider.Get(), box);
    EXPECT_NEAR(hits[1].distance, 10.0f - std::sqrt(2.0f), 1e-4f);

    // Scaled circle, off-centre hit: the radius grows with the larger factor.
    circle->transform()->SetLocalScale({2, 0.5f, 1});
    // From y = 10 the ray first meets "Aside" at 5.5, then the circle, whose radius is now 1 * 2,
    // at y = 2.
    hits = Physics2D::RaycastAll({5, 10}, {0, -1}, 20.0f);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Aside");
    EXPECT_EQ(hits[1].collider.Get(), circle);
    EXPECT_NEAR(hits[1].point.y, 2.0f, 1e-5f);
    // The enlarged circle begins at x = 5 - 2 = 3, just past 2.9.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 2.9f).size(), 0u) << "beyond the distance";
}

TEST_F(Raycasts2D, ZeroDirectionInsideTriggersAndDisabled) {
    auto* circle = Make<CircleCollider2D>("Circle", {0, 0, 0});
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}).empty()) << "a zero direction casts nothing";

    auto hits = Physics2D::RaycastAll({0.1f, 0}, {0, 1});
    ASSERT_EQ(hits.size(), 1u) << "a ray from inside hits at its origin";
    EXPECT_EQ(hits[0].distance, 0.0f);
    // From inside there is no surface point to take a normal from, so it is the reversed ray
    // direction.
    EXPECT_TRUE(Approximately(hits[0].normal, Vec2{0, -1}));

    circle->isTrigger = true;
    EXPECT_EQ(Physics2D::RaycastAll({-5, 0}, {1, 0}).size(), 1u) << "triggers are hit by default";
    Physics2D::queriesHitTriggers = false;
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {1, 0}).empty());
    // The trigger option stays off, so the circle must be solid again for the next empty results
    // to come from disabling and from the layer.
    circle->isTrigger = false;
    circle->SetEnabled(false);
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {1, 0}).empty());
    circle->SetEnabled(true);
    circle->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {1, 0}).empty());
    RaycastHit2D hit;
    // A mask with each bit set includes the ignored layer. The default radius of 0.5 gives 5 - 0.5
    // = 4.5.
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, hit, Mathf::Infinity, ~0u));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}
