// Exact ray tests. Bullet's broadphase picks the candidate colliders and a mesh's triangle tree picks the
// candidate triangles; the intersections themselves are computed here, in double precision, so that
// distances, normals and barycentric coordinates are exact and a ray starting inside a primitive misses it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/world.h"
#include "engine/physics/mesh_collider.h"

namespace Engine::PhysicsDetail {

namespace {

// Candidates are gathered along at most this much of an unlimited ray.
constexpr float kFarRay = 1.0e6f;

// Double-precision vector for the intersection math. Conversions from the float types are
// explicit, so each widening shows at the call, and ToVec3 rounds back to float once a result is
// final.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}
    explicit D3(const btVector3& v) : x(v.x()), y(v.y()), z(v.z()) {}
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // An index other than 0 or 1 reads z, so callers must stay within 0 to 2.
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vec3 ToVec3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};
double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Nearest t >= 0 where origin + t * dir (dir unit) enters the sphere; none from inside.
bool RaySphere(const D3& o, const D3& d, const D3& c, double r, double& t) {
    // Solves |m + t * d|² = r² for its smaller root. The t² coefficient is dropped because d is
    // unit; a longer d would give wrong distances. From z = -5 towards +z at a unit sphere in the
    // origin: c0 = 24, b = -5, disc = 1, so t = 5 - 1 = 4.
    const D3 m = o - c;
    const double c0 = Dot(m, m) - r * r;
    if (c0 <= 0.0) return false;  // starts inside (or on) the sphere
    const double b = Dot(m, d);
    if (b > 0.0) return false;  // outside and pointing away
    const double disc = b * b - c0;
    if (disc < 0.0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0;
}

// Slab test in a box's own frame; `dir` need not be unit, `t` is in its units.
bool RayBox(const D3& o, const D3& dir, const Vec3& half, double& t, int& axis, double& sign) {
    // Keeps the latest entry and the earliest exit over the three slabs; the ray meets the box
    // only while entry <= exit. `axis` and `sign` name the face entered last, which is the one
    // hit. From (-3, 0.5, 0) along +X with half sizes of 1, X gives t0 = 2 and t1 = 4 while Y and
    // Z only confirm the origin is between their planes, so t = 2 on the -X face.
    double tEnter = -std::numeric_limits<double>::infinity(), tExit = std::numeric_limits<double>::infinity();
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const double lo = -half[i], hi = half[i], oi = o[i], di = dir[i];
        if (oi < lo || oi > hi) inside = false;
        // A ray parallel to this slab never crosses its planes, so it either misses outright or
        // the slab sets no limit. Dividing here could give 0 / 0 when the origin lies on a plane.
        if (std::fabs(di) < 1e-300) {
            if (oi < lo || oi > hi) return false;
            continue;
        }
        double t0 = (lo - oi) / di, t1 = (hi - oi) / di;
        double s = -1.0;
        // Moving towards +axis enters through the low face, whose outward normal is negative; the
        // swap means the ray runs the other way and enters through the high face.
        if (t0 > t1) std::swap(t0, t1), s = 1.0;
        // The strict comparison keeps the lower axis when a ray enters exactly through an edge or
        // corner, so the normal is always that of a single face.
        if (t0 > tEnter) tEnter = t0, axis = i, sign = s;
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // An origin inside all three slabs is a miss by contract, and a negative entry from outside
    // means the box lies behind. An infinite entry means no axis had a usable direction.
    if (inside || tEnter < 0.0 || !std::isfinite(tEnter)) return false;
    t = tEnter;
    return true;
}

// Capsule as the points within r of the segment c ± axis * h.
bool RayCapsule(const D3& o, const D3& d, const D3& c, const D3& axis, double h, double r, double& t,
                D3& normal) {
    // Positions along the axis are measured from this end, so the segment spans 0 to 2h in every
    // test below.
    const D3 p0 = c - axis * h;
    {
        // The nearest point of the segment to the origin decides whether the ray starts inside.
        // This has to come first, because the cap spheres and the cylinder each see only their own
        // part of the capsule.
        const double s = std::clamp(Dot(o - p0, axis), 0.0, 2.0 * h);
        const D3 q = o - (p0 + axis * s);
        if (Dot(q, q) <= r * r) return false;  // starts inside
    }
    bool found = false;
    double best = std::numeric_limits<double>::infinity();
    // The side: the infinite cylinder, limited to the segment's length.
    const D3 m = o - p0;
    const double dd = Dot(d, axis), md = Dot(m, axis);
    // Removing the axis component from direction and offset reduces the cylinder to a circle in
    // 2D, solved as a * t² + 2b * t + k = 0. With h = r = 0.5 about Y at the origin and a ray from
    // (-2, 0, 0) along +X: a = 1, b = -2, k = 3.75, disc = 0.25, so tc = 1.5 at s = 0.5, which is
    // within 0 to 1.
    const D3 dp = d - axis * dd, mp = m - axis * md;
    const double a = Dot(dp, dp), b = Dot(mp, dp), k = Dot(mp, mp) - r * r;
    // A ray parallel to the axis has no crossing with the side and would divide by almost zero;
    // only the caps can stop it.
    if (a > 1e-18) {
        const double disc = b * b - a * k;
        if (disc >= 0.0) {
            const double tc = (-b - std::sqrt(disc)) / a;
            const double s = md + tc * dd;
            // A crossing beyond either end of the segment is not on the capsule; the cap spheres
            // decide there.
            if (tc >= 0.0 && s >= 0.0 && s <= 2.0 * h) {
                best = tc, found = true;
                const D3 q = o + d * tc - (p0 + axis * s);
                normal = q * (1.0 / r);
            }
        }
    }
    // Whole spheres are tested, although half of each lies within the capsule. That is harmless: a
    // ray reaching an inner half has already entered through the side or the other cap, at a
    // smaller t, and the smallest wins.
    for (const D3& end : {p0, c + axis * h}) {
        double ts;
        if (RaySphere(o, d, end, r, ts) && ts < best) {
            best = ts, found = true;
            normal = (o + d * ts - end) * (1.0 / r);
        }
    }
    t = best;
    return found;
}

// The nearest triangle crossed between the local segment's ends, from the triangle tree's candidates.
class NearestTriangle : public btTriangleCallback {
public:
    NearestTriangle(const D3& origin, const D3& dir, double maxT, bool backFaces)
        : best(maxT), origin_(origin), dir_(dir), backFaces_(backFaces) {}

    // Möller-Trumbore test, called by Bullet for each candidate triangle in no guaranteed order of
    // distance. `best` starts at the distance limit and shrinks with each hit, so farther
    // triangles drop out.
    void processTriangle(btVector3* tri, int /*partId*/, int triangleIndex) override {
        const D3 a(tri[0]), b(tri[1]), c(tri[2]);
        const D3 e1 = b - a, e2 = c - a;
        const D3 n = Cross(e1, e2);  // front side (clockwise winding seen from the front)
        const double facing = Dot(dir_, n);
        // A positive product means the ray runs along the face normal and so meets the back; zero
        // means it lies parallel to the plane. With back faces on, the stored normal still points
        // to the front side.
        if (facing == 0.0 || (facing > 0.0 && !backFaces_)) return;
        const D3 p = Cross(dir_, e2);
        const double det = Dot(e1, p);
        if (std::fabs(det) < 1e-300) return;
        const double inv = 1.0 / det;
        const D3 s = origin_ - a;
        const double u = Dot(s, p) * inv;
        if (u < 0.0 || u > 1.0) return;
        const D3 q = Cross(s, e1);
        const double v = Dot(dir_, q) * inv;
        if (v < 0.0 || u + v > 1.0) return;
        const double t = Dot(e2, q) * inv;
        if (t < 0.0 || t > best) return;
        best = t;
        triangle = triangleIndex;
        // u and v weigh the second and third corners and the first takes the rest, so the weights
        // sum to 1: u = 0.25, v = 0.5 leaves 0.25 for the first.
        bary = {1.0 - u - v, u, v};
        normal = n;
    }

    double best;
    int triangle = -1;
    D3 bary, normal;

private:
    D3 origin_, dir_;
    bool backFaces_;
};

// Normals need the inverse transpose of local-to-world, which is the transpose of `toLocal`. With
// X scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, still perpendicular
// to the stretched surface direction (2, -1, 0); the plain matrix would tilt it.
Vec3 NormalToWorld(const Mat4& toLocal, const D3& n) {
    return toLocal.Transposed().MultiplyVector(n.ToVec3()).Normalized();
}

}  // namespace

// Expects a unit ray direction and a body already synced; both callers see to that. Layers,
// triggers and the enabled state are left to them as well. `hit` is written only at the end, so a
// miss leaves it untouched.
bool World::RaycastBody(Body& b, const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!b.usable) return false;
    const D3 o(ray.origin), d(ray.direction);
    const double maxT = maxDistance;
    double t = 0.0;
    Vec3 normal;
    int triangle = -1;
    Vec3 bary;
    Vec2 uv;
    switch (b.kind) {
        case ShapeKind::Sphere: {
            if (!RaySphere(o, d, D3(b.worldCenter), b.radius, t) || t > maxT) return false;
            normal = ((o + d * t) - D3(b.worldCenter)).ToVec3().Normalized();
            break;
        }
        case ShapeKind::Box: {
            // The box's own frame: the object's, scale included, around the collider's centre.
            const D3 lo = D3(b.toLocal.MultiplyPoint3x4(ray.origin)) - D3(b.localCenter);
            // Deliberately not normalised: a point at t on the local ray is then the image of the
            // point at t on the world ray. At scale 2 the local direction has length 0.5, so a
            // local gap of 1 gives t = 2 world units.
            const D3 ld(b.toLocal.MultiplyVector(ray.direction));
            int axis = 0;
            double sign = -1.0;
            if (!RayBox(lo, ld, b.halfExtents, t, axis, sign) || t > maxT)
                return false;  // t: world units, the map is linear
            Vec3 n;
            n[axis] = static_cast<float>(sign);
            normal = NormalToWorld(b.toLocal, D3(n));
            break;
        }
        case ShapeKind::Capsule: {
            D3 n;
            if (!RayCapsule(o, d, D3(b.worldCenter), D3(b.axis), b.halfSegment, b.radius, t, n) || t > maxT)
                return false;
            normal = n.ToVec3().Normalized();
            break;
        }
        case ShapeKind::Mesh: {
            const D3 lo(b.toLocal.MultiplyPoint3x4(ray.origin));
            const D3 ld(b.toLocal.MultiplyVector(ray.direction));
            // Clip the ray to the tree's box so the traversal works on a short, precise segment.
            btVector3 bmin, bmax;
            b.mesh->shape->getAabb(btTransform::getIdentity(), bmin, bmax);
            // The margin gives a flat mesh, whose box has no thickness on one axis, a slab the ray
            // can pass through, and absorbs rounding at the box's faces.
            const Vec3 half = FromBt(bmax - bmin) * 0.5f + Vec3{1e-3f, 1e-3f, 1e-3f};
            const D3 mid = (D3(bmin) + D3(bmax)) * 0.5;
            // Starting at 0 keeps the part behind the origin out and lets a ray begin inside the
            // mesh's box.
            double tMin = 0.0, tMax = std::min(maxT, static_cast<double>(kFarRay));
            for (int i = 0; i < 3; ++i) {
                const double oi = lo[i] - mid[i], di = ld[i];
                if (std::fabs(di) < 1e-300) {
                    if (std::fabs(oi) > half[i]) return false;
                    continue;
                }
                double t0 = (-half[i] - oi) / di, t1 = (half[i] - oi) / di;
                if (t0 > t1) std::swap(t0, t1);
                tMin = std::max(tMin, t0), tMax = std::min(tMax, t1);
                if (tMin > tMax) return false;
            }
            const D3 from = lo + ld * tMin, to = lo + ld * tMax;
            // The callback gets the unclipped ray, so its t counts from the true origin; the
            // clipped segment only selects candidates. Handing it `from` instead would shorten
            // each distance by tMin.
            NearestTriangle cb(lo, ld, maxT, Physics::queriesHitBackfaces);
            b.mesh->shape->performRaycast(
                &cb,
                btVector3(static_cast<btScalar>(from.x), static_cast<btScalar>(from.y),
                          static_cast<btScalar>(from.z)),
                btVector3(static_cast<btScalar>(to.x), static_cast<btScalar>(to.y),
                          static_cast<btScalar>(to.z)));
            if (cb.triangle < 0) return false;
            t = cb.best;
            triangle = cb.triangle;
            bary = cb.bary.ToVec3();
            normal = NormalToWorld(b.toLocal, cb.normal);
            if (const Mesh* m = static_cast<const MeshCollider*>(b.collider)->sharedMesh().Get())
                uv = m->InterpolateUV(triangle, bary);
            break;
        }
    }
    // Comparisons with NaN are false, so the range checks of the triangle test let one through; it
    // is stopped here before `hit` is touched.
    if (!std::isfinite(t)) return false;
    hit.distance = static_cast<float>(t);
    hit.point = (o + d * t).ToVec3();
    hit.normal = normal;
    hit.collider = b.collider;
    hit.triangleIndex = triangle;
    hit.barycentricCoordinate = bary;
    hit.textureCoord = uv;
    return true;
}

namespace {

// Filters the broadphase's candidates by trigger and layer, cheapest checks first, then runs the
// exact test on the rest. Exactly one of `nearest` and `all` is expected to be set; `all` is used
// only when `nearest` is null.
class Candidates : public btBroadphaseRayCallback {
public:
    Candidates(const World& world, const Ray& ray, float maxDistance, uint32_t mask, bool triggers,
               RaycastHit* nearest, std::vector<RaycastHit>* all)
        : world_(world),
          ray_(ray),
          max_(maxDistance),
          mask_(mask),
          triggers_(triggers),
          nearest_(nearest),
          all_(all) {
        const btVector3 dir = ToBt(ray.direction);
        // Bullet's tree traversal reads these inherited fields, so they must be filled before the
        // cast. A zero component gets a huge inverse in place of a division by zero, and the signs
        // tell which side of a node's box the ray meets first.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = std::min(maxDistance, kFarRay);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* b = static_cast<Body*>(o->getUserPointer());
        if (!b) return true;
        const Collider* c = b->collider;
        if (c->isTrigger && !triggers_) return true;
        const int layer = c->gameObject()->layer();
        // The range check comes before the shift, since shifting a 32-bit mask by a negative
        // amount or by 32 or more is undefined.
        if (layer < 0 || layer > 31 || !((mask_ >> layer) & 1u)) return true;
        RaycastHit hit;
        if (!world_.RaycastBody(*b, ray_, max_, hit)) return true;
        found = true;
        if (nearest_) {
            *nearest_ = hit;
            // Shrinks the limit for the exact tests: after a hit at 7, a collider at 9 fails,
            // while one at the same distance replaces it. The traversal's own m_lambda_max stays
            // as it was, so candidate order does not affect which distance wins.
            max_ = hit.distance;
        } else {
            all_->push_back(hit);
        }
        return true;
    }

    bool found = false;

private:
    const World& world_;
    Ray ray_;
    float max_;
    uint32_t mask_;
    bool triggers_;
    RaycastHit* nearest_;
    std::vector<RaycastHit>* all_;
};

// Hands each leaf the traversal reaches to the candidate filter, as the broadphase's ray test does.
struct LeafTester : btDbvt::ICollide {
    explicit LeafTester(btBroadphaseRayCallback& callback) : callback_(callback) {}
    void Process(const btDbvtNode* leaf) override {
        callback_.process(static_cast<btDbvtProxy*>(leaf->data));
    }

private:
    btBroadphaseRayCallback& callback_;
};

// Normalises the caller's ray in place, which the intersection tests rely on, and rejects input
// that could produce no meaningful hit before any sync or traversal is paid for.
bool Usable(Ray& ray, float maxDistance) {
    if (!(maxDistance > 0.0f)) return false;  // also NaN
    ray.direction = ray.direction.Normalized();
    return ray.direction != Vec3{} && std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) &&
           std::isfinite(ray.origin.z);
}

}  // namespace

bool World::RaycastWorld(const Ray& input, float maxDistance, uint32_t layerMask, bool hitTriggers,
                         RaycastHit* nearest, std::vector<RaycastHit>* all) {
    Ray ray = input;
    if (!Usable(ray, maxDistance)) return false;
    // Must run before the traversal: syncing can move bodies, and the trees have to hold their
    // current boxes.
    SyncForQuery();
    Candidates cb(*this, ray, maxDistance, layerMask, hitTriggers, nearest, all);
    // The end point is capped because an infinite distance would give infinite or NaN coordinates.
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(std::min(maxDistance, kFarRay)));
    // The broadphase's own traversal of its two trees, as its rayTest runs it, but on a kept stack: the
    // library's entry point allocates and clears a new stack on every call, most of a miss's cost.
    LeafTester tester(cb);
    // The traversal can widen node boxes for swept volumes; a ray has no extent, so both corners
    // are zero.
    const btVector3 none(0, 0, 0);
    for (const btDbvt& tree : broadphase_->m_sets)
        tree.rayTestInternal(tree.m_root, from, to, cb.m_rayDirectionInverse, cb.m_signs, cb.m_lambda_max,
                             none, none, rayStack_, tester);
    return cb.found;
}

}  // namespace Engine::PhysicsDetail

namespace Engine {

namespace {
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Without a runtime, or while it shuts down, there is no world and the cast counts as a miss.
    auto* w = PhysicsDetail::World::Current();
    return w && w->RaycastWorld(ray, maxDistance, layerMask, HitTriggers(triggers), &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (auto* w = PhysicsDetail::World::Current())
        w->RaycastWorld(ray, maxDistance, layerMask, HitTriggers(triggers), nullptr, &out);
    return out;
}

// Goes straight to the exact test, so neither the layer mask nor the trigger setting applies, and
// there is no broadphase lookup.
bool Collider::Raycast(const Ray& input, RaycastHit& hit, float maxDistance) const {
    auto* w = PhysicsDetail::World::Current();
    if (!w || !body_ || !isActiveAndEnabled()) return false;
    Ray ray = input;
    if (!(maxDistance > 0.0f)) return false;
    ray.direction = ray.direction.Normalized();
    if (ray.direction == Vec3{}) return false;
    // Brings only this collider up to date, shape fields included, so a size changed just before
    // the call already counts. It must precede the cast, which reads the body's cached world data.
    w->SyncBody(*body_);
    return w->RaycastBody(*body_, ray, maxDistance, hit);
}

}  // namespace Engine
