/*
 * Finds screen points where an injected touch will land on a chosen control or scene object, and
 * looks objects up by name. A control is aimed at through its rectangle's centre and the event
 * system's raycast. Scene objects go through bounding boxes: sample points are projected by the
 * main camera, then dropped if they are off screen, under UI or blocked by another collider. The
 * searches read the scene as it is at the call, so a point holds only while the camera and objects
 * stay put.
 */
#include "app/scene_probe.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/gpu/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace StudioWorbel::WorbelColors::App {

using Engine::Vec2;
using Engine::Vec3;

namespace {

// Keeps a one-pixel margin inside each edge: at a width of 800, x may run from 1 to 798.
bool OnScreen(Vec2 p) {
    return p.x >= 1.0f && p.y >= 1.0f && p.x <= Engine::Screen::width() - 2.0f &&
           p.y <= Engine::Screen::height() - 2.0f;
}

// Without a current event system nothing counts as UI, so the point stays usable.
bool OverUi(Vec2 p) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    return events && !events->RaycastAll(p).empty();
}

// The centre, then points half and most of the way to each corner of the box.
std::vector<Vec3> Candidates(const Engine::Bounds& b) {
    std::vector<Vec3> out{b.center};
    for (float f : {0.45f, 0.75f})
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks the sign of one axis: corner 5 (binary 101)
            // gives +x, -y, +z.
            Vec3 d{corner & 1 ? b.extents.x : -b.extents.x, corner & 2 ? b.extents.y : -b.extents.y,
                   corner & 4 ? b.extents.z : -b.extents.z};
            out.push_back(b.center + d * f);
        }
    return out;
}

// Whether the ray meets the triangles of one of these renderers' meshes: a part re-casts a tap against its
// exact mesh, so a point inside the simple collider but off the mesh (the hole of a ring) paints nothing.
bool HitsMesh(const Engine::Ray& ray, const std::vector<Engine::Ref<Engine::Renderer>>& renderers) {
    for (const auto& r : renderers) {
        const Engine::Renderer* renderer = r.Get();
        if (!renderer) continue;
        const auto* filter = renderer->gameObject()->GetComponent<Engine::MeshFilter>();
        const Engine::Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
        if (!mesh) continue;
        const Engine::Mat4 world = renderer->transform()->localToWorldMatrix();
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // A triangle with an index past the vertex array is skipped, as reading it would run
            // out of bounds.
            if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
            const Vec3 a = world.MultiplyPoint3x4(v[t[i]]), b = world.MultiplyPoint3x4(v[t[i + 1]]),
                       c = world.MultiplyPoint3x4(v[t[i + 2]]);
            // Moller-Trumbore, both faces.
            const Vec3 e1 = b - a, e2 = c - a, p = Vec3::Cross(ray.direction, e2);
            const float det = Vec3::Dot(e1, p);
            // A determinant near zero means the ray runs parallel to the triangle or the triangle
            // has no area; dividing by it would give useless coordinates. Testing the absolute
            // value keeps back faces in.
            if (std::fabs(det) < 1e-9f) continue;
            const Vec3 s = ray.origin - a;
            const float u = Vec3::Dot(s, p) / det;
            if (u < 0.0f || u > 1.0f) continue;
            const Vec3 q = Vec3::Cross(s, e1);
            const float w = Vec3::Dot(ray.direction, q) / det;
            // Inside needs both weights non-negative and their sum at most 1: u = 0.7 with w = 0.5
            // is outside, though each alone is in range.
            if (w < 0.0f || u + w > 1.0f) continue;
            if (Vec3::Dot(e2, q) / det > 0.0f) return true;
        }
    }
    return false;
}

// Returns the first point that passes, so box order and the centre-first order of the candidates
// decide which one wins.
std::optional<Vec2> Aim(const std::vector<Engine::Bounds>& boxes, const ColliderFilter& accept,
                        const std::vector<Engine::Ref<Engine::Renderer>>* meshes = nullptr) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return std::nullopt;
    for (const Engine::Bounds& box : boxes)
        for (const Vec3& world : Candidates(box)) {
            const Vec3 s = camera->WorldToScreenPoint(world);
            const Vec2 p{s.x, s.y};
            // The depth test matters because a point behind the camera can still project to
            // plausible screen coordinates.
            if (s.z <= camera->nearClipPlane || !OnScreen(p) || OverUi(p)) continue;
            const Engine::Collider* hit = FirstHit(p);
            // The filter judges the first collider on the ray, so an object standing in front
            // rules the point out.
            if (!hit || !accept(hit)) continue;
            if (meshes && !HitsMesh(camera->ScreenPointToRay({p.x, p.y, 0.0f}), *meshes)) continue;
            return p;
        }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> UiTapPoint(const Engine::GameObject* control) {
    if (!control || !control->activeInHierarchy()) return std::nullopt;
    auto* rect = control->GetComponent<Engine::RectTransform>();
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!rect || !events) return std::nullopt;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the centre.
    const Vec2 p{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    if (!OnScreen(p)) return std::nullopt;
    const auto hits = events->RaycastAll(p);
    // The front hit may be a child of the control, such as its label; anything else on top makes
    // the control untappable.
    if (hits.empty() || !IsUnder(hits.front().gameObject.Get(), control)) return std::nullopt;
    return p;
}

std::optional<Vec2> SceneTapPoint(const std::vector<Engine::Ref<Engine::Renderer>>& renderers,
                                  const ColliderFilter& accept) {
    std::vector<Engine::Bounds> boxes;
    for (const auto& r : renderers)
        if (r.Get() && r->gameObject()->activeInHierarchy()) boxes.push_back(r->bounds());
    return Aim(boxes, accept, &renderers);
}

// Has no mesh test, so a point on the collider is enough even where nothing is drawn.
std::optional<Vec2> SceneTapPointOnColliders(const std::vector<Engine::Collider*>& colliders,
                                             const ColliderFilter& accept) {
    std::vector<Engine::Bounds> boxes;
    for (Engine::Collider* c : colliders)
        if (c && c->enabled() && c->gameObject()->activeInHierarchy()) boxes.push_back(c->bounds());
    return Aim(boxes, accept);
}

const Engine::Collider* FirstHit(Vec2 screen) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return nullptr;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit)) return nullptr;
    return hit.collider.Get();
}

// An object counts as under itself; a null object or ancestor gives false.
bool IsUnder(const Engine::GameObject* object, const Engine::GameObject* ancestor) {
    for (const Engine::GameObject* go = object; go; go = go->parentObject())
        if (go == ancestor) return true;
    return false;
}

// When several objects share the name, the first in the runtime's order is returned; pass an
// ancestor to narrow the search.
Engine::GameObject* FindObject(const std::string& name, const Engine::GameObject* under) {
    for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects())
        if (go->name() == name && (!under || IsUnder(go, under))) return go;
    return nullptr;
}

}  // namespace StudioWorbel::WorbelColors::App
