/*
 * Generates the unit shapes as triangle meshes and shares them through a cache. On the first
 * request for a shape and detail, a Builder is filled from parametric grids, discs or quads, and
 * Finish turns it into a Mesh; later requests get the same pointer. Get and ByName lead from an
 * enum value or a name to a shape at its default detail, and CreatePrimitive and the "primitive"
 * loader build on them. Because cached meshes are shared, a change made to one shows wherever else
 * it is used.
 */
#include "engine/render/primitives.h"

#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Engine {

namespace {

// Collects the vertices and triangles of one mesh. The position, normal and texture arrays grow
// together in Add, so one index addresses all three. Finish moves the arrays out, so a Builder
// serves for a single mesh.
struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> t;

    uint32_t Add(Vec3 p, Vec3 normal, Vec2 tex) {
        v.push_back(p);
        n.push_back(normal.Normalized());
        uv.push_back(tex);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Adds a triangle facing its vertices' normals: front faces wind clockwise seen from the front.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product shows which way the winding a, b, c faces. On the cube's -Z face the
        // first two edges are (1, 0, 0) and (1, 1, 0), their product is (0, 0, 1), and its dot
        // product with the summed normals is -3, so b and c are swapped. Callers may thus give
        // corners in either direction, but their normals must be right.
        const Vec3 face = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        const Vec3 want = n[a] + n[b] + n[c];
        if (Vec3::Dot(face, want) < 0.0f) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction, because both triangles share the
    // diagonal from a to c.
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    Mesh* Finish(const std::string& name) {
        auto* m = Resources::CreateInMemory<Mesh>();
        m->SetName(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        m->RecalculateBounds();
        return m;
    }
};

// A grid of (columns+1) x (rows+1) vertices from a parametric surface over [0,1]^2.
template <class F>
void Grid(Builder& b, int columns, int rows, F surface, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    // Indices start after the vertices already present, so several grids can be joined in one
    // mesh, as the capsule does.
    const uint32_t base = static_cast<uint32_t>(b.v.size());
    // Both loops include the end value. On a closed shape the points at u = 0 and u = 1 coincide
    // but keep different texture coordinates; if they were shared, the last column would run the
    // whole texture backwards.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(columns),
                        w = static_cast<float>(j) / static_cast<float>(rows);
            Vec3 p, normal;
            surface(u, w, p, normal);
            b.Add(p, normal, {uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * w});
        }
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // With 2 columns the stride is 3, so the cell at i = 1, j = 1 starts at base + 4 and
            // has the corners 4, 5, 8 and 7 past the base.
            const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
            b.QuadIdx(a, a + 1, a + 1 + stride, a + stride);
        }
}

// A flat disc at height y facing `up` (+1) or down (-1).
void Disc(Builder& b, int segments, float y, float radius, float facing) {
    // The disc has its own vertices even where it meets a side, since its normals point along the
    // axis and a shared vertex could hold only one normal.
    const uint32_t centre = b.Add({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    uint32_t first = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = Mathf::Pi * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        const uint32_t k = b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, {0, facing, 0},
                                 {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        // Each rim point after the first closes a triangle with the centre and the point before
        // it. With 4 segments there are 5 rim points, the last repeating the first, and 4
        // triangles.
        if (i > 0)
            b.Tri(centre, k - 1, k);
        else
            first = k;
    }
    (void)first;
}

// Being a function-local static, the map is built on first use, so the order in which static
// initialisers run does not matter.
std::map<std::string, Ref<Mesh>>& Cache() {
    static std::map<std::string, Ref<Mesh>> c;
    return c;
}

template <class F>
Mesh* Cached(const std::string& key, F make) {
    // A new key gets an empty slot, which is then filled. References into a std::map stay valid
    // when other keys are inserted, so the slot can be held while make runs.
    Ref<Mesh>& slot = Cache()[key];
    if (!slot) slot = make();
    return slot.Get();
}

[[maybe_unused]] const bool kLoader = [] {
    // "@primitives/Sphere.primitive" in data files: the shape named by the file's stem (no file needed).
    Resources::RegisterLoader("primitive",
                              [](const std::string& fullPath, std::string& error) -> std::unique_ptr<Object> {
                                  // For "a/b/Sphere.primitive" this leaves "Sphere.primitive" and
                                  // the next line "Sphere". Without a slash, rfind gives npos,
                                  // npos + 1 wraps to 0 and the whole string is kept.
                                  std::string stem = fullPath.substr(fullPath.rfind('/') + 1);
                                  stem = stem.substr(0, stem.rfind('.'));
                                  Mesh* shape = Primitives::ByName(stem);
                                  if (!shape) {
                                      error = "no primitive named \"" + stem + "\"";
                                      return nullptr;
                                  }
                                  // The loader returns an object its caller owns, while the cached
                                  // shape stays with the cache, so the arrays are copied into a
                                  // new mesh.
                                  auto copy = std::make_unique<Mesh>();
                                  copy->SetVertices(shape->vertices());
                                  copy->SetNormals(shape->normals());
                                  copy->SetUV(shape->uv());
                                  copy->SetTriangles(shape->triangles());
                                  copy->RecalculateBounds();
                                  return copy;
                              });
    return true;
}();

}  // namespace

// Uses 24 vertices rather than 8, because a corner needs a different normal on each of the three
// faces that meet there.
Mesh* Primitives::Cube() {
    return Cached("Cube", [] {
        Builder b;
        // Each face: its normal and two in-plane axes; texture coordinates span the face.
        const Vec3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                  {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
        for (const auto& f : faces) {
            const Vec3 n = f[0], u = f[1], w = f[2];
            // For the +X face the centre is (0.5, 0, 0), and the corners run from (0.5, -0.5,
            // -0.5) to (0.5, 0.5, 0.5).
            const Vec3 c = n * 0.5f;
            const uint32_t a = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
            const uint32_t bb = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
            const uint32_t cc = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
            const uint32_t d = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
            b.QuadIdx(a, bb, cc, d);
        }
        return b.Finish("Cube");
    });
}

Mesh* Primitives::Sphere(int segments, int rings) {
    // Clamping comes before the key is made, so Sphere(1, 1) and Sphere(3, 2) share one mesh.
    segments = std::max(3, segments), rings = std::max(2, rings);
    return Cached("Sphere" + std::to_string(segments) + "x" + std::to_string(rings), [=] {
        Builder b;
        Grid(b, segments, rings, [](float u, float w, Vec3& p, Vec3& n) {
            // Latitude goes from -90 degrees at w = 0 to +90 at w = 1. The points of a pole row
            // practically coincide, so one triangle of each cell there has almost no area.
            const float lon = u * Mathf::Pi * 2.0f, lat = (w - 0.5f) * Mathf::Pi;
            n = {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            p = n * 0.5f;
        });
        return b.Finish("Sphere");
    });
}

Mesh* Primitives::Cylinder(int segments) {
    segments = std::max(3, segments);
    return Cached("Cylinder" + std::to_string(segments), [=] {
        Builder b;
        // One row is enough, as the side is straight from y = -1 to y = 1.
        Grid(b, segments, 1, [](float u, float w, Vec3& p, Vec3& n) {
            const float a = u * Mathf::Pi * 2.0f;
            n = {std::cos(a), 0, std::sin(a)};
            p = {n.x * 0.5f, w * 2.0f - 1.0f, n.z * 0.5f};
        });
        Disc(b, segments, 1.0f, 0.5f, 1.0f);
        Disc(b, segments, -1.0f, 0.5f, -1.0f);
        return b.Finish("Cylinder");
    });
}

Mesh* Primitives::Capsule(int segments, int rings) {
    segments = std::max(3, segments), rings = std::max(2, rings);
    return Cached("Capsule" + std::to_string(segments) + "x" + std::to_string(rings), [=] {
        Builder b;
        // Bottom cap, body, top cap; v runs 0..1 over the whole height (2 units).
        auto ring = [](float u, float lat, float yOffset, Vec3& p, Vec3& n) {
            // At latitude 0 the point lies on the equator and only yOffset moves it, which is how
            // the body is made from the same function as the caps.
            const float lon = u * Mathf::Pi * 2.0f;
            n = {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            p = n * 0.5f + Vec3{0, yOffset, 0};
        };
        // The cap spans y = -1 to -0.5, a quarter of the height, hence v from 0 to 0.25. It ends
        // at latitude 0, where the body begins with equal positions and normals, so the join
        // shades smoothly.
        Grid(b, segments, rings,
             [&](float u, float w, Vec3& p, Vec3& n) { ring(u, (w - 1.0f) * Mathf::Pi * 0.5f, -0.5f, p, n); },
             {0, 0}, {1, 0.25f});
        Grid(b, segments, 1, [&](float u, float w, Vec3& p, Vec3& n) { ring(u, 0.0f, w - 0.5f, p, n); },
             {0, 0.25f}, {1, 0.75f});
        Grid(b, segments, rings,
             [&](float u, float w, Vec3& p, Vec3& n) { ring(u, w * Mathf::Pi * 0.5f, 0.5f, p, n); },
             {0, 0.75f}, {1, 1});
        return b.Finish("Capsule");
    });
}

Mesh* Primitives::Cone(int segments) {
    segments = std::max(3, segments);
    return Cached("Cone" + std::to_string(segments), [=] {
        Builder b;
        // Slant normals: the side leans by atan(radius / height).
        const float slope = 0.5f / 1.0f;
        Grid(b, segments, 1, [=](float u, float w, Vec3& p, Vec3& n) {
            const float a = u * Mathf::Pi * 2.0f;
            // The radius shrinks to 0 at the top, so the tip is a row of points in one place, each
            // with the normal of its own side.
            const float r = 0.5f * (1.0f - w);
            p = {std::cos(a) * r, w - 0.5f, std::sin(a) * r};
            n = Vec3{std::cos(a), slope, std::sin(a)}.Normalized();
        });
        Disc(b, segments, -0.5f, 0.5f, -1.0f);
        return b.Finish("Cone");
    });
}

Mesh* Primitives::Plane(int divisions) {
    divisions = std::max(1, divisions);
    return Cached("Plane" + std::to_string(divisions), [=] {
        Builder b;
        Grid(b, divisions, divisions, [](float u, float w, Vec3& p, Vec3& n) {
            // Ten divisions give 11 x 11 vertices, one unit apart and centred on the origin.
            p = {(u - 0.5f) * 10.0f, 0.0f, (w - 0.5f) * 10.0f};
            n = Vec3::Up;
        });
        return b.Finish("Plane");
    });
}

Mesh* Primitives::Quad() {
    return Cached("Quad", [] {
        Builder b;
        Grid(b, 1, 1, [](float u, float w, Vec3& p, Vec3& n) {
            p = {u - 0.5f, w - 0.5f, 0.0f};
            n = Vec3::Back;
        });
        return b.Finish("Quad");
    });
}

Mesh* Primitives::Torus(int segments, int sides) {
    segments = std::max(3, segments), sides = std::max(3, sides);
    return Cached("Torus" + std::to_string(segments) + "x" + std::to_string(sides), [=] {
        Builder b;
        Grid(b, segments, sides, [](float u, float w, Vec3& p, Vec3& n) {
            const float a = u * Mathf::Pi * 2.0f, t = w * Mathf::Pi * 2.0f;
            const Vec3 around{std::cos(a), 0, std::sin(a)};
            // The normal turns from outwards to up as t grows. At t = 0 the point is 0.65 from the
            // axis, at half a turn 0.35, and at a quarter turn it is 0.15 above the ring.
            n = around * std::cos(t) + Vec3::Up * std::sin(t);
            p = around * 0.5f + n * 0.15f;
        });
        return b.Finish("Torus");
    });
}

Mesh* Primitives::Get(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
        case PrimitiveType::Torus:
            return Torus();
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return nullptr;
}

// The match is exact and case-sensitive. An unknown name gives null, which the loader turns into
// its error message.
Mesh* Primitives::ByName(const std::string& name) {
    static const std::map<std::string, PrimitiveType> names{
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere},
        {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule},
        {"Cone", PrimitiveType::Cone},         {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad},         {"Torus", PrimitiveType::Torus}};
    auto it = names.find(name);
    return it == names.end() ? nullptr : Get(it->second);
}

GameObject* Primitives::CreatePrimitive(PrimitiveType type) {
    // Indexed by the enum's value, so the order must stay that of PrimitiveType: Cone is 4 in
    // both.
    static const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad", "Torus"};
    GameObject* go = GameObject::Create(kNames[static_cast<int>(type)]);
    go->AddComponent<MeshFilter>()->sharedMesh = Get(type);
    auto* r = go->AddComponent<MeshRenderer>();
    // The material is made anew for each object, unlike the mesh, so recolouring one primitive
    // leaves the others alone.
    auto* m = Resources::CreateInMemory<Material>(r);
    m->SetName("Default-Lit");
    m->shader = Shader::Find("Lit");
    r->sharedMaterials = {m};
    return go;
}

}  // namespace Engine
