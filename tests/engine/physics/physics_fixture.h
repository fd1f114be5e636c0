// Meshes and helpers shared by the physics tests.
#pragma once

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh.h"
#include "support/engine_fixture.h"

namespace PhysicsTest {

// The square [-1, 1]² in the XY plane facing -Z, uv (0,0) at (-1,-1) to (1,1) at (1,1).
// Triangle 0 covers the upper-left half, triangle 1 the lower-right.
inline std::unique_ptr<Engine::Mesh> MakeQuad() {
    auto m = std::make_unique<Engine::Mesh>();
    m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles share the diagonal from (-1,-1) to (1,1). Their corner order makes the edge
    // cross product point to -Z, which is the front; reversing it would make rays from -Z meet
    // back faces.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// A unit sphere with u = longitude / 360 and v = (latitude + 90) / 180; front faces outward.
inline Engine::Vec3 SpherePoint(float latDeg, float lonDeg) {
    // Latitude 90 gives +Y; on the equator, longitude 0 gives +X and 90 gives +Z.
    const float lat = latDeg * Engine::Mathf::Deg2Rad, lon = lonDeg * Engine::Mathf::Deg2Rad;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}
inline std::unique_ptr<Engine::Mesh> MakeUvSphere(int rings = 32, int segments = 64) {
    using Engine::Vec3;
    std::vector<Vec3> v;
    std::vector<Engine::Vec2> uv;
    // Both loops include their end value, so the column at 360 degrees repeats the points of the
    // one at 0. That lets u run up to 1 at the seam instead of jumping back to 0 within a
    // triangle. The defaults give 33 * 65 = 2145 vertices.
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            const float lat = -90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(rings);
            const float lon = 360.0f * static_cast<float>(j) / static_cast<float>(segments);
            v.push_back(SpherePoint(lat, lon));
            uv.push_back({static_cast<float>(j) / static_cast<float>(segments),
                          static_cast<float>(i) / static_cast<float>(rings)});
        }
    std::vector<uint32_t> t;
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The sphere is centred on the origin, so the sum of the three corners points outward and
        // a negative dot product means the normal points inward.
        const Vec3 n = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vec3::Dot(n, v[a] + v[b] + v[c]) < 0.0f) std::swap(b, c);  // wind so the front faces out
        t.insert(t.end(), {a, b, c});
    };
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // Vertices lie row by row: b is the next longitude and c the next latitude up. With 64
            // segments a row has 65 entries, so i = 1, j = 2 gives a = 67, b = 68, c = 132, d =
            // 133.
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            // In the first row a and b meet at the south pole, and in the last c and d meet at the
            // north pole. The triangles that would have no area there are left out.
            if (i > 0) add(a, b, d);
            if (i + 1 < static_cast<uint32_t>(rings)) add(a, d, c);
        }
    auto m = std::make_unique<Engine::Mesh>();
    // The arrays are moved out last, because add still reads v while the triangles are built.
    m->SetVertices(std::move(v));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
}

// The mesh goes in as a raw pointer, so the caller keeps its unique_ptr for as long as the
// collider should be hit.
inline Engine::MeshCollider* AddMeshCollider(Engine::GameObject* go, Engine::Mesh* mesh) {
    auto* c = go->AddComponent<Engine::MeshCollider>();
    c->SetSharedMesh(mesh);
    return c;
}

template <class T>
T* Spawn(const char* name, Engine::Vec3 position) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go->AddComponent<T>();
}

}  // namespace PhysicsTest
