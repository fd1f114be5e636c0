/*
 * Casts rays at colliders placed by hand and compares the hits with values worked out from the
 * geometry. It covers mesh and primitive shapes, the choice of colliders by layer, trigger and
 * state, and the moments at which changes to a mesh, pose or component reach the queries. Physics
 * options such as queriesHitBackfaces are static and shared by all queries, and a new runtime sets
 * the back-face and trigger options to their defaults again. Meshes are owned by the tests and
 * handed to colliders as plain pointers, so they stay alive while hits are expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

using namespace Engine;
using namespace PhysicsTest;

class Raycasts : public EngineTest {};

TEST_F(Raycasts, MeshHitGivesTriangleIndexAndInterpolatedTextureCoordinate) {
    auto quad = MakeQuad();
    auto* go = GameObject::Create("Quad");
    MeshCollider* mc = AddMeshCollider(go, quad.get());
    // The quad is split along the line y = x, with triangle 0 above it and triangle 1 below. For
    // (-0.8, -0.2) y is greater than x, so triangle 0 is hit. No point lies on the line itself,
    // where both triangles meet.
    struct Case {
        Vec2 at;
        int triangle;
    } cases[] = {{{0.5f, -0.5f}, 1}, {{-0.5f, 0.5f}, 0}, {{-0.8f, -0.2f}, 0}, {{0.9f, 0.1f}, 1}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({c.at.x, c.at.y, -5.0f}, Vec3::Forward), hit))
            << c.at.x << "," << c.at.y;
        EXPECT_EQ(hit.collider.Get(), mc);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
        EXPECT_TRUE(Approximately(hit.point, Vec3{c.at.x, c.at.y, 0.0f}, 1e-5f));
        EXPECT_TRUE(Approximately(hit.normal, Vec3::Back, 1e-5f));
        // Positions from -1 to 1 map to coordinates from 0 to 1: x = 0.5 gives (0.5 + 1) / 2 =
        // 0.75.
        EXPECT_NEAR(hit.textureCoord.x, (c.at.x + 1.0f) * 0.5f, 1e-5f);
        EXPECT_NEAR(hit.textureCoord.y, (c.at.y + 1.0f) * 0.5f, 1e-5f);
    }
}

TEST_F(Raycasts, MeshHitFollowsTheObjectsMoveRotationAndScale) {
    auto quad = MakeQuad();
    auto* go = GameObject::Create("Quad");
    AddMeshCollider(go, quad.get());
    RaycastHit hit;
    // This hit puts the quad into the world at its first pose, so the casts below also show that a
    // later move is picked up within the same frame.
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.5f, -5}, Vec3::Forward), hit));

    // Stretched 2x3, turned 90° about Z and moved: local (0.5, -0.5) lands at world (10 + 1.5, 1, 2).
    go->transform()->SetLocalScale({2, 3, 1});
    go->transform()->SetRotation(Quat::Euler(0, 0, 90));
    go->transform()->SetPosition({10, 0, 2});
    const Vec3 target = go->transform()->TransformPoint({0.5f, -0.5f, 0});
    ASSERT_TRUE(Physics::Raycast(Ray(target - Vec3{0, 0, 4}, Vec3::Forward), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    // The coordinate belongs to the local point and does not change with the pose: (0.5 + 1) / 2 =
    // 0.75 and (-0.5 + 1) / 2 = 0.25.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);
    EXPECT_TRUE(Approximately(hit.normal, Vec3::Back, 1e-4f));
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 0.5f, -5}, Vec3::Forward), hit)) << "the old place is empty";
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f) << "a miss leaves the caller's hit as it was";
}

// A level brings tens of meshes at once; their triangle trees are built side by side on worker threads.
// Each collider must still get its own mesh's tree, a shared mesh one tree, and a faulty mesh none.
TEST_F(Raycasts, ManyNewMeshCollidersAtOnceEachHitTheirOwnMesh) {
    // Owns the meshes for the whole test; the colliders get plain pointers to them.
    std::vector<std::unique_ptr<Mesh>> meshes;
    // Spheres of radius 1, 2, 3 and 4 in their own vertices, so that a mix-up shows in the distance.
    for (int rings : {32, 24, 40, 16}) {
        auto m = MakeUvSphere(rings, 2 * rings);
        std::vector<Vec3> v = m->vertices();
        // The mesh is not in the list yet, so size() + 1 is 1 for the first and 4 for the last,
        // the radii used in the check below.
        for (Vec3& p : v) p = p * static_cast<float>(meshes.size() + 1);
        m->SetVertices(std::move(v));
        meshes.push_back(std::move(m));
    }
    auto faulty = MakeQuad();
    // The quad has vertices 0 to 3, so index 9 is out of range.
    faulty->SetTriangles({0, 1, 9});
    std::vector<MeshCollider*> colliders;
    // One round more than there are meshes, for the collider that shares a mesh.
    for (size_t i = 0; i < meshes.size() + 1; ++i) {
        auto* go = GameObject::Create("Ball");
        go->transform()->SetPosition({10.0f * static_cast<float>(i), 0, 0});
        // The last one shares the first mesh.
        colliders.push_back(AddMeshCollider(go, i < meshes.size() ? meshes[i].get() : meshes[0].get()));
    }
    AddMeshCollider(GameObject::Create("Faulty"), faulty.get())->transform()->SetPosition({0, 20, 0});
    Frame();
    for (size_t i = 0; i < colliders.size(); ++i) {
        // Neighbours are 10 apart and the two largest radii add up to 7, so no ball reaches into
        // the ray of another. Collider 4 reuses the first mesh and so has radius 1.
        const float x = 10.0f * static_cast<float>(i),
                    radius = i < meshes.size() ? 1.0f + static_cast<float>(i) : 1.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({x, 0, -20}, Vec3::Forward), hit)) << i;
        EXPECT_EQ(hit.collider.Get(), colliders[i]);
        // The ray starts 20 in front of the centre. Flat triangles lie slightly inside the true
        // sphere, by an amount that grows with its size, so the tolerance is scaled by the radius.
        EXPECT_NEAR(hit.distance, 20.0f - radius, 0.02f * radius) << i;
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 20, -5}, Vec3::Forward), hit)) << "a faulty mesh has no shape";
}

TEST_F(Raycasts, SphereMeshTextureCoordinateMatchesLatitudeAndLongitude) {
    auto sphere = MakeUvSphere();
    auto* go = GameObject::Create("Ball");
    go->transform()->SetPosition({1, 2, 3});
    AddMeshCollider(go, sphere.get());
    for (Vec2 latLon : {Vec2{30, 250}, Vec2{-50, 100}, Vec2{5, 10}}) {
        const Vec3 dir = SpherePoint(latLon.x, latLon.y);
        RaycastHit hit;
        // The ray starts 4 from the centre and points back at it, so a sphere of radius 1 is met
        // after 3.
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3{1, 2, 3} + dir * 4.0f, -dir), hit));
        // Longitude 250 gives 250 / 360 = 0.694 across, and latitude 30 gives (30 + 90) / 180 =
        // 0.667 up. The tolerance allows for the flat triangles.
        EXPECT_NEAR(hit.textureCoord.x, latLon.y / 360.0f, 2e-3f);
        EXPECT_NEAR(hit.textureCoord.y, (latLon.x + 90.0f) / 180.0f, 2e-3f);
        EXPECT_NEAR(hit.distance, 3.0f, 2e-3f);
        // A dot product of 0.99 allows the normal to lean about 8 degrees from the exact
        // direction.
        EXPECT_GT(Vec3::Dot(hit.normal, dir), 0.99f);
    }
}

TEST_F(Raycasts, PrimitivesGiveExactSurfaceAndZeroTextureCoordinate) {
    auto* sphere = Spawn<SphereCollider>("S", {0, 0, 10});
    sphere->radius = 2.0f;
    auto* box = Spawn<BoxCollider>("B", {5, 0, 10});
    box->size = {2, 4, 2};
    // Moves the box within its object: with a height of 4 it spans y from -1 to 3, and z from 9 to
    // 11.
    box->center = {0, 1, 0};
    auto* capsule = Spawn<CapsuleCollider>("C", {-5, 0, 10});
    capsule->direction = 0;  // along X: radius 0.5, caps at x = -6 and -4
    // The points follow from the sizes: the sphere's front is at z = 10 - 2 = 8, the box's top at
    // y = 3, the capsule's end at x = -6 and its side at y = 0.5.
    struct Case {
        Ray ray;
        Collider* expected;
        Vec3 point, normal;
    } cases[] = {
        {Ray({0, 0, 0}, Vec3::Forward), sphere, {0, 0, 8}, Vec3::Back},
        {Ray({5, 2.5f, 0}, Vec3::Forward), box, {5, 2.5f, 9}, Vec3::Back},
        {Ray({5, 10, 10}, Vec3::Down), box, {5, 3, 10}, Vec3::Up},
        {Ray({-10, 0, 10}, Vec3::Right), capsule, {-6, 0, 10}, Vec3::Left},
        {Ray({-4.5f, 5, 10}, Vec3::Down), capsule, {-4.5f, 0.5f, 10}, Vec3::Up},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.expected->name();
        EXPECT_EQ(hit.collider.Get(), c.expected);
        EXPECT_TRUE(Approximately(hit.point, c.point, 1e-4f)) << c.expected->name();
        EXPECT_TRUE(Approximately(hit.normal, c.normal, 1e-4f)) << c.expected->name();
        EXPECT_NEAR(hit.distance, Vec3::Distance(c.ray.origin, c.point), 1e-4f);
        // Primitives have no triangles, which -1 stands for, and no texture coordinates, so those
        // are zero.
        EXPECT_EQ(hit.triangleIndex, -1);
        EXPECT_EQ(hit.textureCoord, Vec2{});
        EXPECT_EQ(hit.transform(), c.expected->transform());
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, Vec3::Forward), hit))
        << "a ray from inside a sphere misses it";
    // The sphere's surface is 8 away, just past the limit of 7.9.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vec3::Forward), hit, 7.9f)) << "beyond maxDistance";
    // A ray without a direction is a plain miss.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vec3::Zero), hit));
}

TEST_F(Raycasts, RaycastAllReturnsOneHitPerColliderAndRaycastTheNearest) {
    auto quad = MakeQuad();
    std::vector<Collider*> made;
    // Made out of order, so that the nearest is neither the first nor the last one added.
    for (float z : {3.0f, 1.0f, 2.0f}) {
        auto* go = GameObject::Create("Q");
        go->transform()->SetPosition({0, 0, z});
        made.push_back(AddMeshCollider(go, quad.get()));
    }
    made.push_back(Spawn<SphereCollider>("S", {0, 0, 6}));
    auto hits = Physics::RaycastAll(Ray({0.2f, 0.1f, -1}, Vec3::Forward));
    ASSERT_EQ(hits.size(), 4u);
    std::vector<float> distances;
    for (auto& h : hits) distances.push_back(h.distance);
    // Sorted here so that the test does not depend on the order in which RaycastAll lists its
    // hits.
    std::sort(distances.begin(), distances.end());
    EXPECT_NEAR(distances[0], 2.0f, 1e-5f);
    EXPECT_NEAR(distances[1], 3.0f, 1e-5f);
    EXPECT_NEAR(distances[2], 4.0f, 1e-5f);
    // The sphere's centre is 7 ahead and its radius 0.5. The ray passes it at a squared distance
    // of 0.2 * 0.2 + 0.1 * 0.1 = 0.05, so it enters sqrt(0.25 - 0.05), about 0.447, before the
    // centre, at 6.553.
    EXPECT_NEAR(distances[3], 7.0f - std::sqrt(0.25f - 0.05f), 1e-4f);  // the sphere, off its axis
    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 0.1f, -1}, Vec3::Forward), nearest));
    // The second quad made, at z = 1, is 2 away from the ray's start.
    EXPECT_EQ(nearest.collider.Get(), made[1]);
    // The limit of 3.5 takes in the quads at 2 and 3 and leaves out the one at 4 and the sphere.
    EXPECT_EQ(Physics::RaycastAll(Ray({0.2f, 0.1f, -1}, Vec3::Forward), 3.5f).size(), 2u);
}

TEST_F(Raycasts, BackFacesAreHitOnlyWhenTheGlobalOptionIsSet) {
    auto quad = MakeQuad();
    AddMeshCollider(GameObject::Create("Quad"), quad.get());
    // The quad's front looks towards -z, so a ray coming from +z meets its back.
    const Ray fromBehind({0.3f, 0.3f, 5}, Vec3::Back);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(fromBehind, hit));
    Physics::queriesHitBackfaces = true;
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.65f, 1e-5f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
}

TEST(PhysicsSettings, BackFaceOptionReturnsToDefaultWithANewRuntime) {
    {
        // The inner block ends this runtime before the next one is made, with both options still
        // changed.
        Runtime rt;
        Physics::queriesHitBackfaces = true;
        Physics::queriesHitTriggers = false;
    }
    Runtime rt;
    EXPECT_FALSE(Physics::queriesHitBackfaces);
    EXPECT_TRUE(Physics::queriesHitTriggers);
}

TEST_F(Raycasts, LayerMaskAndDefaultLayersAndTriggers) {
    auto* plain = Spawn<SphereCollider>("Plain", {0, 0, 10});
    auto* ignored = Spawn<SphereCollider>("Ignored", {0, 0, 5});
    ignored->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);
    auto* trigger = Spawn<SphereCollider>("Trigger", {0, 0, 20});
    trigger->isTrigger = true;
    auto* colourable = Spawn<SphereCollider>("Colourable", {0, 0, 15});
    colourable->gameObject()->SetLayer(8);
    const Ray ray({0, 0, 0}, Vec3::Forward);

    // Returns sorted names, so the comparisons below do not depend on the order of the hits.
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.collider->gameObject()->name());
        std::sort(n.begin(), n.end());
        return n;
    };
    using V = std::vector<std::string>;
    // With default arguments the ignore-raycast layer is left out while triggers are included.
    EXPECT_EQ(names(Physics::RaycastAll(ray)), (V{"Colourable", "Plain", "Trigger"}));
    EXPECT_EQ(names(Physics::RaycastAll(ray, Mathf::Infinity, Physics::AllLayers)),
              (V{"Colourable", "Ignored", "Plain", "Trigger"}));
    // A mask has one bit per layer, so 1 << 8 picks layer 8 alone.
    EXPECT_EQ(names(Physics::RaycastAll(ray, Mathf::Infinity, 1u << 8)), (V{"Colourable"}));
    // Ignore in the call leaves out triggers even though the global option still admits them.
    EXPECT_EQ(names(Physics::RaycastAll(ray, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                        QueryTriggerInteraction::Ignore)),
              (V{"Colourable", "Plain"}));
    // Calls that name no trigger behaviour follow this global option.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(names(Physics::RaycastAll(ray)), (V{"Colourable", "Plain"}));
    // A layer change needs no re-registration.
    plain->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);
    EXPECT_EQ(names(Physics::RaycastAll(ray)), (V{"Colourable"}));
}

TEST_F(Raycasts, DisabledInactiveAndDestroyedCollidersAreNotInTheWorld) {
    auto* near = Spawn<BoxCollider>("Near", {0, 0, 5});
    auto* far = Spawn<BoxCollider>("Far", {0, 0, 10});
    const Ray ray({0, 0, 0}, Vec3::Forward);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), near);

    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), far) << "disabling takes effect at once";
    // Casting at the collider directly is refused as well, so disabling cannot be got round that
    // way.
    EXPECT_FALSE(near->Raycast(ray, hit, 100.0f));
    near->SetEnabled(true);
    far->gameObject()->SetActive(false);
    // The near box is back and the far one is out, so one hit remains.
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
    EXPECT_FALSE(far->Raycast(ray, hit, 100.0f));

    far->gameObject()->SetActive(true);
    // Destroys the component alone, not its object; it is gone from the world after the next
    // frame.
    Object::Destroy(near);
    Frame();
    ASSERT_EQ(Physics::RaycastAll(ray).size(), 1u);
    EXPECT_EQ(Physics::RaycastAll(ray)[0].collider.Get(), far);
}

TEST_F(Raycasts, SingleColliderCastIgnoresEverythingElse) {
    auto sphereMesh = MakeUvSphere(16, 32);
    auto* blocker = Spawn<BoxCollider>("Blocker", {0, 0, 2});
    // A thin wall across the path, reaching from -5 to 5 in x and y.
    blocker->size = {10, 10, 0.1f};
    auto* go = GameObject::Create("Target");
    go->transform()->SetPosition({0, 0, 10});
    MeshCollider* target = AddMeshCollider(go, sphereMesh.get());
    target->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);  // the mask does not apply to it either
    const Ray ray({0, 0, 0}, Vec3::Forward);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider.Get(), blocker);
    ASSERT_TRUE(target->Raycast(ray, hit, Mathf::Infinity));
    EXPECT_EQ(hit.collider.Get(), target);
    // The ball of radius 1 stands at z = 10, so its surface is about 9 away, also out of reach for
    // the limit of 8 below.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(target->Raycast(ray, hit, 8.0f));
    // At x = 20 the ray passes beside the wall, whose edge is at x = 5.
    EXPECT_FALSE(blocker->Raycast(Ray({20, 0, 0}, Vec3::Forward), hit, Mathf::Infinity));
}

TEST_F(Raycasts, MeshColliderFollowsItsMeshAndIgnoresBadOnes) {
    auto quad = MakeQuad();
    auto* go = GameObject::Create("Part");
    auto* mc = go->AddComponent<MeshCollider>();
    const Ray ray({0.5f, 0.5f, -1}, Vec3::Forward);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit)) << "no mesh yet";
    mc->SetSharedMesh(quad.get());
    EXPECT_TRUE(Physics::Raycast(ray, hit));

    // New geometry in the same mesh: the tree is rebuilt (by the next frame).
    quad->SetVertices({{-1, -1, 3}, {-1, 1, 3}, {1, 1, 3}, {1, -1, 3}});
    // The quad now lies at z = 3 and the ray starts at z = -1, hence the distance of 4 below
    // instead of 1.
    Frame();
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);

    auto broken = std::make_unique<Mesh>();
    broken->SetVertices({{0, 0, 0}, {1, 0, 0}});
    // Index 7 does not exist in a mesh of two vertices. The collider then has no shape and the
    // fault is logged; the earlier quad must not go on being hit.
    broken->SetTriangles({0, 1, 7});
    mc->SetSharedMesh(broken.get());
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    EXPECT_TRUE(log.Contains("a triangle index is out of range"));
    // The collider gets its working mesh back first, so that the miss at the end comes from the
    // mesh's destruction and not from the broken one.
    mc->SetSharedMesh(quad.get());
    quad.reset();  // the mesh is destroyed under the collider
    Frame();
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(Raycasts, WithoutAutoSyncAFramesLaterQueriesKeepItsFirstPoses) {
    auto* box = Spawn<BoxCollider>("Box", {0, 0, 5});
    const Ray ray({0, 0, 0}, Vec3::Forward);
    RaycastHit hit;
    Physics::autoSyncTransforms = false;
    // The first query of the frame fixes the poses: the box's front is at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    box->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f) << "same frame: the pose of its first query";
    auto* added = Spawn<SphereCollider>("Added", {0, 0, 2});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), added) << "additions count at once";
    // Taken away again because it stands in front of the box and would be the nearest hit in the
    // next frame too.
    Object::Destroy(added->gameObject());
    Frame();
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // The box moved to z = 8, so its front is at 8 - 0.5 = 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f) << "the next frame sees the move";
}
