/*
 * Casts rays against 2D boxes and circles by testing colliders one after another, with no
 * broadphase. Colliders add and remove themselves in a shared list as they are enabled and
 * disabled; RaycastAll walks a copy of it, filters by trigger flag and layer, and calls
 * IntersectRay on what is left. IntersectRay needs the unit direction RaycastAll gives it, because
 * distances are counted in lengths of that vector. Raycast takes the first of the sorted hits.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace Engine {

ENGINE_REGISTER(Collider2D) {}
ENGINE_REGISTER(BoxCollider2D) {}
ENGINE_REGISTER(CircleCollider2D) {}

namespace {

// Enabled 2D colliders on active objects; few enough in a scene for a plain list.
std::vector<Collider2D*>& Enabled() {
    static std::vector<Collider2D*> list;
    return list;
}

[[maybe_unused]] const bool registered = [] {
    Runtime::RegisterLifetimeHooks([] { Enabled().clear(); }, [] { Enabled().clear(); });
    return true;
}();

// The object's pose in the XY plane.
struct Frame2D {
    Vec2 position;
    float cos = 1.0f, sin = 0.0f;
    Vec2 scale{1.0f, 1.0f};

    explicit Frame2D(const Transform& t) {
        position = t.position().Xy();
        const Vec3 right = t.rotation() * Vec3::Right;
        const float len = right.Xy().Length();
        // Dividing by the projected length keeps a tilt out of XY from shrinking the shape: a
        // right vector of (0.5, 0, z) still gives cos = 1. When local X points along Z there is no
        // usable angle, and the identity rotation stays.
        if (len > 1e-6f) cos = right.x / len, sin = right.y / len;
        scale = t.lossyScale().Xy();
    }
    Vec2 Rotate(Vec2 v) const { return {v.x * cos - v.y * sin, v.x * sin + v.y * cos}; }
    Vec2 Unrotate(Vec2 v) const { return {v.x * cos + v.y * sin, -v.x * sin + v.y * cos}; }
};

}  // namespace

void Collider2D::OnEnable() {
    auto& list = Enabled();
    // A second entry for the same collider would make RaycastAll report it twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Collider2D::OnDisable() {
    std::erase(Enabled(), this);
}

bool BoxCollider2D::IntersectRay(Vec2 o, Vec2 d, float maxDistance, float& distance, Vec2& normal) const {
    const Frame2D f(*transform());
    // The ray is divided by the scale below, so a box flattened to nothing on either axis cannot
    // be hit.
    if (std::fabs(f.scale.x) < 1e-12f || std::fabs(f.scale.y) < 1e-12f) return false;
    const Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    const Vec2 lo0 = f.Unrotate(o - f.position);
    const Vec2 lo{lo0.x / f.scale.x - offset.x, lo0.y / f.scale.y - offset.y};
    // The local direction is not normalized again, so t stays a world distance. With scale 2 and
    // size 1, a ray from x = -5 along +X becomes origin -2.5, direction 0.5, and enters at (-0.5 +
    // 2.5) / 0.5 = 4, where the world face x = -1 lies.
    const Vec2 ld0 = f.Unrotate(d);
    const Vec2 ld{ld0.x / f.scale.x, ld0.y / f.scale.y};
    if (std::fabs(lo.x) <= half.x && std::fabs(lo.y) <= half.y) {
        distance = 0.0f;
        normal = -d;
        return true;
    }
    double tEnter = -std::numeric_limits<double>::infinity(), tExit = std::numeric_limits<double>::infinity();
    int axis = 0;
    float sign = -1.0f;
    for (int i = 0; i < 2; ++i) {
        const double oi = lo[i], di = ld[i], h = half[i];
        if (std::fabs(di) < 1e-30) {
            if (std::fabs(oi) > h) return false;
            continue;
        }
        double t0 = (-h - oi) / di, t1 = (h - oi) / di;
        float s = -1.0f;
        if (t0 > t1) std::swap(t0, t1), s = 1.0f;
        // The last slab entered is the face that is hit. The strict comparison leaves an exact
        // corner hit with the X face.
        if (t0 > tEnter) tEnter = t0, axis = i, sign = s;
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (tEnter < 0.0 || tEnter > maxDistance) return false;
    distance = static_cast<float>(tEnter);
    Vec2 n;
    // Dividing by the scale matters for its sign: on a mirrored axis the local face direction is
    // the reverse of the world one. The length goes away in Normalized().
    n[axis] = sign / (axis == 0 ? f.scale.x : f.scale.y);
    normal = f.Rotate(n).Normalized();
    return true;
}

bool CircleCollider2D::IntersectRay(Vec2 o, Vec2 d, float maxDistance, float& distance, Vec2& normal) const {
    const Frame2D f(*transform());
    const Vec2 c = f.position + f.Rotate(Vec2::Scale(offset, f.scale));
    const double r = std::fabs(radius) * std::max(std::fabs(f.scale.x), std::fabs(f.scale.y));
    const double mx = o.x - c.x, my = o.y - c.y;
    const double c0 = mx * mx + my * my - r * r;
    if (c0 <= 0.0) {
        distance = 0.0f;
        normal = -d;
        return true;
    }
    const double b = mx * d.x + my * d.y;
    const double disc = b * b - c0;
    if (b > 0.0 || disc < 0.0) return false;
    // Smaller root of t² + 2bt + c0 = 0, the entry point. From (-5, 0) along +X at a unit circle:
    // b = -5, c0 = 24, disc = 1, t = 4.
    const double t = -b - std::sqrt(disc);
    if (t < 0.0 || t > maxDistance) return false;
    distance = static_cast<float>(t);
    normal = (o + d * distance - c).Normalized();
    return true;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    const Vec2 d = direction.Normalized();
    if (d == Vec2{} || !(distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return hits;
    // A hook may disable colliders while we look; walk a copy.
    const std::vector<Collider2D*> colliders = Enabled();
    for (Collider2D* c : colliders) {
        if (c->isTrigger && !queriesHitTriggers) continue;
        const int layer = c->gameObject()->layer();
        // The range check comes first because shifting a 32-bit mask by a negative count or by 32
        // or more is undefined.
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
        float t;
        Vec2 n;
        if (c->IntersectRay(origin, d, distance, t, n)) hits.push_back({origin + d * t, n, t, c});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics2D::Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float distance, uint32_t layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    // A miss overwrites `hit` too, so no earlier result is left in it.
    hit = hits.empty() ? RaycastHit2D{} : hits.front();
    return !hits.empty();
}

}  // namespace Engine
