// Simple shapes for picking and culling: Ray, Plane, Bounds (axis-aligned box) and Rect.
//
//   Ray ray(origin, direction);                     // direction is normalised
//   float enter;
//   if (Plane(Vec3::Up, Vec3::Zero).Raycast(ray, enter)) hit = ray.GetPoint(enter);
//   Bounds box(centre, extents);                    // extents are half the size
//   box.Encapsulate(point);
//   Rect r(xMin, yMin, width, height);
//   r.Contains(p);                                  // min edges inside, max edges outside
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/vector.h"

namespace Engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length (zero for a zero input)

    constexpr Ray() = default;
    Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(Vec3 normal_, float distance_) : normal(normal_.Normalized()), distance(distance_) {}
    Plane(Vec3 normal_, Vec3 point) : normal(normal_.Normalized()), distance(-Vec3::Dot(normal, point)) {}

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(Vec3 p) const { return Vec3::Dot(normal, p) + distance; }
    bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    Vec3 ClosestPointOnPlane(Vec3 p) const { return p - normal * GetDistanceToPoint(p); }

    // Distance along the ray to the plane. False when the ray is parallel (enter = 0) or the plane
    // lies behind the origin (enter is then the negative distance).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vec3::Dot(ray.direction, normal);
        if (std::fabs(along) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / along;
        return enter > 0.0f;
    }
};

// Axis-aligned box given by its centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 center_, Vec3 extents_) : center(center_), extents(extents_) {}
    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    void SetMinMax(Vec3 min, Vec3 max) { *this = FromMinMax(min, max); }

    void Encapsulate(Vec3 point) { SetMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        SetMinMax(Vec3::Min(Min(), other.Min()), Vec3::Max(Max(), other.Max()));
    }
    void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }

    // Points on the faces count as inside.
    bool Contains(Vec3 p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    Vec3 ClosestPoint(Vec3 p) const { return Vec3::Min(Vec3::Max(p, Min()), Max()); }

    // Distance along the ray to the box's surface, or 0 when the origin is inside; false on a miss or
    // when the box lies behind the origin.
    bool IntersectRay(const Ray& ray, float& distance) const {
        const Vec3 lo = Min(), hi = Max();
        float tMin = 0.0f, tMax = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis], d = ray.direction[axis];
            if (std::fabs(d) < 1e-12f) {
                if (o < lo[axis] || o > hi[axis]) return false;
                continue;
            }
            float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            tMin = std::max(tMin, t0);
            tMax = std::min(tMax, t1);
            if (tMin > tMax) return false;
        }
        distance = tMin;
        return true;
    }
    bool IntersectRay(const Ray& ray) const {
        float unused;
        return IntersectRay(ray, unused);
    }
};

// Axis-aligned rectangle by its minimum corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    friend constexpr bool operator==(Rect, Rect) = default;

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Position() const { return {x, y}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open, so that rectangles tiling a plane never both claim a point. A negative size is
    // read as extending the other way from (x, y).
    bool Contains(Vec2 p) const {
        const float x0 = std::min(x, x + width), x1 = std::max(x, x + width);
        const float y0 = std::min(y, y + height), y1 = std::max(y, y + height);
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
};

}  // namespace Engine
