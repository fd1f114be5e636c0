// Colliders: the shapes the physics world sees, and the hit record of a ray cast.
//
// A collider lives in the world only while it is enabled on an active object; it takes its object's world
// pose, scale included, and its object's layer. Adding, enabling or disabling one affects the next query at
// once; so does moving its transform or any of its parents (each query compares them with what the world
// has, a cheap check).
//
//   RaycastHit hit;
//   if (collider->Raycast(ray, hit, 100.0f)) paint(hit.textureCoord);   // this collider alone
//
// Mesh colliders answer with the triangle index and the texture coordinate interpolated at the hit;
// primitive colliders give triangle index -1 and a zero texture coordinate. A ray that starts inside a
// primitive collider does not hit it. Mesh triangles are one-sided (front = the renderer's front winding)
// unless Physics::queriesHitBackfaces is set.
//
// `bounciness` and `friction` are the surface's: a contact uses the average of the two colliders' values.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;  // world space; the face normal on meshes
    float distance = 0.0f;
    Ref<Collider> collider;
    int triangleIndex = -1;      // mesh colliders only
    Vec3 barycentricCoordinate;  // weights of the triangle's three corners, mesh colliders only
    Vec2 textureCoord;           // uv0 at the hit, mesh colliders only

    // The body the collider is attached to, or nullptr.
    Rigidbody* rigidbody() const;
    // The collider's transform, or nullptr for an empty hit.
    Transform* transform() const;
};

namespace PhysicsDetail {
struct Body;  // the collider's entry in the world (internal)
}

class Collider : public Component {
    ENGINE_OBJECT(Collider, Component)
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    float bounciness = 0.0f;  // 0 keeps no energy on impact, 1 keeps all
    float friction = 0.6f;

    // World-space box around the collider; a zero box at the object's position when it is not in the world.
    Bounds bounds() const;
    // Casts against this collider alone. False when it is disabled, its object inactive, or it is missed.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The body this collider moves with (a Rigidbody on its own object), or nullptr.
    Rigidbody* attachedRigidbody() const;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("isTrigger", isTrigger);
        v("bounciness", bounciness);
        v("friction", friction);
    }

    // ---- for the physics module ----
    PhysicsDetail::Body* body() const { return body_; }
    void DetachBody() { body_ = nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PhysicsDetail::Body* body_ = nullptr;
};

}  // namespace Engine
