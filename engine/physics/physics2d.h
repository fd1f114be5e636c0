// 2D colliders and ray casts, in the XY plane, for sprite objects.
//
// A 2D collider takes its object's world position, its rotation about Z and its X/Y scale; it is in the
// queries while enabled on an active object. A box's size scales per axis; a circle's radius by the larger
// of the X and Y factors.
//
//   for (const RaycastHit2D& h : Physics2D::RaycastAll(ray.origin.Xy(), ray.direction.Xy()))
//       Touch(h.collider->gameObject(), h.point);
//
// RaycastAll returns hits sorted by distance, nearest first. A ray that starts inside a collider hits it at
// distance 0 with the normal facing back along the ray. A zero direction (a camera looking straight down
// Z) casts nothing and returns no hits; so do a non-positive or NaN distance.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"

namespace Engine {

class Collider2D : public Component {
    ENGINE_OBJECT(Collider2D, Component)
public:
    bool isTrigger = false;
    Vec2 offset{0.0f, 0.0f};

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("isTrigger", isTrigger);
        v("offset", offset);
    }

    // Distance along the unit `direction` to this collider's outline within maxDistance, with the point
    // and outward normal there. Ignores whether the collider is enabled.
    virtual bool IntersectRay(Vec2 origin, Vec2 direction, float maxDistance, float& distance,
                              Vec2& normal) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
    ENGINE_OBJECT(BoxCollider2D, Collider2D)
public:
    Vec2 size{1.0f, 1.0f};

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("size", size);
    }
    bool IntersectRay(Vec2 origin, Vec2 direction, float maxDistance, float& distance,
                      Vec2& normal) const override;
};

class CircleCollider2D : public Collider2D {
    ENGINE_OBJECT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("radius", radius);
    }
    bool IntersectRay(Vec2 origin, Vec2 direction, float maxDistance, float& distance,
                      Vec2& normal) const override;
};

struct RaycastHit2D {
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    Ref<Collider2D> collider;
};

class Physics2D {
public:
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << LayerMask::kIgnoreRaycast);

    static inline bool queriesHitTriggers = true;

    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    // The nearest hit; false (and an empty hit) when there is none.
    static bool Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float distance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers);
};

}  // namespace Engine
