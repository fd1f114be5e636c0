// Physics speed: ray casts into a large scene, and a fixed step with bouncing balls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"

#include <btBulletCollisionCommon.h>

#include "bench/paired.h"

using namespace Engine;

namespace {

// A bumpy sphere of about `triangles` triangles, so that every mesh differs.
std::unique_ptr<Mesh> BumpySphere(int rings, int segments, float bump) {
    // The grid has (rings + 1) x (segments + 1) vertices. The last column repeats the first one's
    // positions so that u can reach 1 at the seam: 25 rings and 40 segments give 26 x 41 = 1,066
    // vertices.
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            const float lat =
                (-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(rings)) * Mathf::Deg2Rad;
            const float lon =
                (360.0f * static_cast<float>(j) / static_cast<float>(segments)) * Mathf::Deg2Rad;
            // The radius stays within 1 - bump and 1 + bump, so a bump below 1 keeps it positive.
            // The factor on lon must be a whole number, or the first and last columns would differ
            // in radius and leave the seam open.
            const float r = 1.0f + bump * std::sin(lat * 5.0f) * std::cos(lon * 3.0f);
            v.push_back(Vec3{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)} *
                        r);
            uv.push_back({static_cast<float>(j) / static_cast<float>(segments),
                          static_cast<float>(i) / static_cast<float>(rings)});
        }
    std::vector<uint32_t> t;
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // a and b are neighbours on one ring, c and d the vertices above them on the next.
            // With 40 segments a row is 41 long, so i = 1, j = 2 gives a = 43, b = 44, c = 84, d =
            // 85. Each cell adds two triangles, 25 x 40 x 2 = 2,000 per mesh.
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            t.insert(t.end(), {a, d, b, a, c, d});
        }
    auto m = std::make_unique<Mesh>();
    m->SetVertices(std::move(v));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
}

// 500 mesh colliders of 2,000 triangles each (1,000,000 in all) and 500 primitives, in a 40 m cube.
struct BigScene {
    std::vector<std::unique_ptr<Mesh>> meshes;  // outlives the runtime's colliders that use them
    // Made by its initialiser, before the constructor body creates any game object. Members are
    // destroyed in reverse order, so the runtime goes before `meshes`; keep it declared after
    // them.
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    std::vector<Ray> rays;
    std::vector<Collider*> colliders;
    long triangles = 0;

    BigScene() {
        // A fixed seed makes every build of the scene draw the same sequence. Adding, removing or
        // moving a Random call changes all that is drawn after it, the rays included, and so the
        // figures.
        Random::InitState(7);
        for (int i = 0; i < 1000; ++i) {
            auto* go = GameObject::Create("Thing");
            go->transform()->SetPosition(
                {Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), Random::Range(0.0f, 40.0f)});
            go->transform()->SetRotation(
                Quat::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0.0f));
            const float s = Random::Range(0.5f, 1.5f);
            go->transform()->SetLocalScale({s, s, s});
            // Even i takes a mesh, which makes 500. The odd ones are split by i % 3 into 167
            // boxes, 167 spheres and 166 capsules.
            if (i % 2 == 0) {
                meshes.push_back(BumpySphere(25, 40, Random::Range(0.05f, 0.3f)));
                triangles += meshes.back()->triangleCount();
                auto* mesh = go->AddComponent<MeshCollider>();
                mesh->SetSharedMesh(meshes.back().get());
                colliders.push_back(mesh);
            } else if (i % 3 == 0) {
                colliders.push_back(go->AddComponent<BoxCollider>());
            } else if (i % 3 == 1) {
                colliders.push_back(go->AddComponent<SphereCollider>());
            } else {
                colliders.push_back(go->AddComponent<CapsuleCollider>());
            }
        }
        Physics::SyncTransforms();  // builds the triangle trees once, outside the timing
        // The benchmarks pick a ray with `i++ & 1023`, so this count and that mask must change
        // together, and the count must stay a power of two.
        for (int i = 0; i < 1024; ++i) {
            const Vec3 target{Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f),
                              Random::Range(0.0f, 40.0f)};
            // The eye lies 30 m in front of the cube's z = 0 face and the target inside the cube.
            // The ray is aimed at a random point, not at a collider, so a cast may still miss.
            const Vec3 eye{Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f), -30.0f};
            rays.push_back(Ray(eye, target - eye));
        }
    }
};

// The scene is built once for the calls of one benchmark and dropped when it ends, so that benchmarks of
// other files, each with a runtime of its own, can follow in the same run (one runtime at a time).
std::unique_ptr<BigScene> gScene;
// Declared first in a benchmark, it is destroyed last, after the locals that were built from the
// scene, and on every way out of the function.
struct SceneUse {
    ~SceneUse() { gScene.reset(); }
};
// Builds the scene on the first call and returns the same one until a SceneUse drops it; the
// reference is not valid after that. Call it before the timed loop, or the building would be
// timed.
BigScene& Scene() {
    if (!gScene) gScene = std::make_unique<BigScene>();
    return *gScene;
}

void BM_RaycastNearest(benchmark::State& state) {
    SceneUse use;
    BigScene& scene = Scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // The mask wraps the index: cast 1,024 uses ray 0 again. Counting the hits also gives the
        // result a use.
        hits += Physics::Raycast(scene.rays[i++ & 1023], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["meshTriangles"] = static_cast<double>(scene.triangles);
}
BENCHMARK(BM_RaycastNearest)->Unit(benchmark::kMicrosecond);

// The same casts with the per-query move check off: the cost of the query proper.
void BM_RaycastNearestNoAutoSync(benchmark::State& state) {
    SceneUse use;
    BigScene& scene = Scene();
    // Switched off only after Scene() has synced the transforms, and nothing moves during the
    // loop, so the casts still see current positions. The flag is global, so it has to be set back
    // below: BM_RaycastAfterAMove depends on the sync.
    Physics::autoSyncTransforms = false;
    size_t i = 0;
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(scene.rays[i++ & 1023], hit));
    }
    Physics::autoSyncTransforms = true;
}
BENCHMARK(BM_RaycastNearestNoAutoSync)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    SceneUse use;
    BigScene& scene = Scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The result is created and destroyed inside the loop, so the time includes building and
        // freeing it, not just the search.
        auto all = Physics::RaycastAll(scene.rays[i++ & 1023]);
        hits += all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hitsPerCast"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

// Rays that hit nothing (they start beside the cube and point away from it), against their floor: the
// same rays through a bare Bullet broadphase holding the colliders' boxes, with a callback that takes
// nothing. The difference is the query's fixed cost. Goal: ratio <= 1.5.
struct NoCandidates : btBroadphaseRayCallback {
    // There is nothing to inspect here: the proxies below are made with a null client pointer.
    bool process(const btBroadphaseProxy*) override { return true; }
};

void BM_RayMissAgainstBareBroadphase(benchmark::State& state) {
    SceneUse use;
    BigScene& scene = Scene();
    btDbvtBroadphase bare;
    for (Collider* c : scene.colliders) {
        const Bounds b = c->bounds();
        const Vec3 lo = b.Min(), hi = b.Max();
        // The boxes are copied once, which holds because no collider moves in this benchmark.
        // Group 1 with mask -1 (all bits set) leaves no proxy filtered out.
        bare.createProxy(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z), 0, nullptr, 1, -1,
                         nullptr);
    }
    std::vector<Ray> misses;
    // The origins are at z = -5 and every direction has z = -1, away from the cube. The largest
    // mesh reaches 1.5 x 1.3 = 1.95 m from its centre, so to z = -1.95 at the lowest, still behind
    // the rays. The `hits` counter verifies this for all the colliders.
    for (int i = 0; i < 1024; ++i)
        misses.push_back(Ray({Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), -5.0f},
                             {Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f), -1.0f}));
    const float kMax = 1000.0f;
    size_t hits = 0;
    Bench::PairedResult result;
    for (auto _ : state) {
        result = Bench::RunPaired(
            21, 100,
            [&] {
                for (const Ray& r : misses) {
                    RaycastHit hit;
                    hits += Physics::Raycast(r, hit, kMax) ? 1 : 0;
                }
            },
            [&] {
                for (const Ray& r : misses) {
                    NoCandidates cb;
                    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
                    const Vec3 d = r.direction.Normalized();
                    const btVector3 dir(d.x, d.y, d.z);
                    // Bullet's broadphase reads these fields from the callback, so they must be
                    // filled in before rayTest. A zero component gets a large finite inverse
                    // instead of a division by zero. The sign is 1 for a negative direction and
                    // selects which side of a box the ray meets first.
                    for (int i = 0; i < 3; ++i) {
                        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
                        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
                    }
                    // The limit is measured in lengths of `dir`, so it equals kMax metres only
                    // because the direction was normalised.
                    cb.m_lambda_max = kMax;
                    bare.rayTest(from, from + dir * kMax, cb);
                }
            });
    }
    // One repetition casts all 1,024 rays, so seconds are scaled to nanoseconds and divided by
    // that number: 102.4 us per repetition is reported as 100.
    Bench::Report(state, result, 1e9 / static_cast<double>(misses.size()));
    state.counters["hits"] = static_cast<double>(hits);
    state.SetLabel("subject_us/floor_us in ns per ray here; goal: ratio <= 1.5, hits = 0");
}
BENCHMARK(BM_RayMissAgainstBareBroadphase)->Iterations(1)->Unit(benchmark::kMillisecond);

// One collider moved before every cast: the sync finds and updates it.
void BM_RaycastAfterAMove(benchmark::State& state) {
    SceneUse use;
    BigScene& scene = Scene();
    // All 1,000 objects are named "Thing" and each has a collider, so whichever one is found will
    // do.
    Transform* moving = GameObject::Find("Thing")->transform();
    const Vec3 home = moving->position();
    size_t i = 0;
    for (auto _ : state) {
        // The offset is taken from `home`, not from the last position, so it cycles through 0 to
        // 0.07 m without drifting. Neighbouring values of i always give different offsets, also at
        // the wrap from 7 to 0, so each cast after the first follows a real move.
        moving->SetPosition(home + Vec3{0.0f, static_cast<float>(i & 7) * 0.01f, 0.0f});
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(scene.rays[i++ & 1023], hit));
    }
    moving->SetPosition(home);
}
BENCHMARK(BM_RaycastAfterAMove)->Unit(benchmark::kMicrosecond);

// 50 bouncing balls among 200 static colliders on a floor; the balls are thrown again every 100 steps.
void BM_PhysicsStep50Balls(benchmark::State& state) {
    Runtime runtime;
    Random::InitState(11);
    auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
    floor->size = {40, 1, 40};
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->bounciness = 0.6f;
    // 199 objects and the floor make the 200 static colliders: 67 boxes, 66 spheres and 66
    // capsules besides the floor.
    for (int i = 0; i < 199; ++i) {
        auto* go = GameObject::Create("Static");
        go->transform()->SetPosition(
            {Random::Range(-15.0f, 15.0f), Random::Range(0.0f, 3.0f), Random::Range(-15.0f, 15.0f)});
        go->transform()->SetRotation(
            Quat::Euler(0.0f, Random::Range(0.0f, 360.0f), Random::Range(0.0f, 30.0f)));
        if (i % 3 == 0)
            go->AddComponent<BoxCollider>()->size = {2, 0.5f, 2};
        else if (i % 3 == 1)
            go->AddComponent<SphereCollider>()->radius = 0.8f;
        else
            go->AddComponent<CapsuleCollider>();
    }
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("Ball");
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = 0.2f;
        s->bounciness = 0.8f;
        balls.push_back(go->AddComponent<Rigidbody>());
    }
    // Balls start at a height of 5 to 10, above the statics' centres at 0 to 3. Setting the
    // velocity as well discards the speed left from the previous throw.
    auto throwAll = [&] {
        for (Rigidbody* b : balls) {
            b->transform()->SetPosition(
                {Random::Range(-10.0f, 10.0f), Random::Range(5.0f, 10.0f), Random::Range(-10.0f, 10.0f)});
            b->SetVelocity({Random::Range(-3.0f, 3.0f), 0.0f, Random::Range(-3.0f, 3.0f)});
        }
    };
    throwAll();
    int steps = 0;
    for (auto _ : state) {
        // Without new throws the balls would settle and the later steps would measure a scene at
        // rest. The counter is raised first, so the first new throw comes just before step 100.
        // The pause keeps the throwing itself out of the time.
        if (++steps % 100 == 0) {
            state.PauseTiming();
            throwAll();
            state.ResumeTiming();
        }
        // Calls the physics step directly rather than Runtime::Step, so the rest of a frame is not
        // measured.
        Physics::Simulate(0.02f);
    }
    state.counters["frameShareOf33ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 0.033,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep50Balls)->Unit(benchmark::kMicrosecond);

}  // namespace
