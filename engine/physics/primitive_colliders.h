// Box, sphere and capsule colliders, in their object's local space (centre and sizes are scaled with it).
//
// A sphere's radius scales by the largest of the three scale factors; a capsule's radius by the larger of
// the two factors across its axis and its height by the factor along it. `direction` is the capsule's
// axis: 0 = X, 1 = Y, 2 = Z. The fields may be changed at any time; the world takes them at the next
// physics step or the next frame's first query (Physics::SyncTransforms takes them at once).
#pragma once

#include "engine/physics/collider.h"

namespace Engine {

class BoxCollider : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)
public:
    Vec3 center{0.0f, 0.0f, 0.0f};
    Vec3 size{1.0f, 1.0f, 1.0f};

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("center", center);
        v("size", size);
    }
};

class SphereCollider : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)
public:
    Vec3 center{0.0f, 0.0f, 0.0f};
    float radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("center", center);
        v("radius", radius);
    }
};

class CapsuleCollider : public Collider {
    ENGINE_OBJECT(CapsuleCollider, Collider)
public:
    Vec3 center{0.0f, 0.0f, 0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("center", center);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
};

}  // namespace Engine
