/*
 * Ties a collider's life cycle to its entry in the physics world. Enabling asks the current world
 * for a Body, which the world owns; disabling or destroying hands it back and nulls `body_`, so a
 * null `body_` means the collider is in no query.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"

namespace Engine {

ENGINE_REGISTER(Collider) {}
ENGINE_REGISTER(BoxCollider) {}
ENGINE_REGISTER(SphereCollider) {}
ENGINE_REGISTER(CapsuleCollider) {}
ENGINE_REGISTER(MeshCollider) {}

Rigidbody* RaycastHit::rigidbody() const {
    const Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    const Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

Collider::Collider() {
    SetWantsUpdates(false);
}

Collider::~Collider() {
    // Still set only if OnDisable or DetachBody has not cleared it already.
    if (body_)
        if (auto* w = PhysicsDetail::World::Current()) w->RemoveCollider(body_);
    body_ = nullptr;
}

void Collider::OnEnable() {
    // `body_` holds one entry, so adding twice would lose track of the first.
    if (body_) return;
    if (auto* w = PhysicsDetail::World::Current()) body_ = w->AddCollider(this);
}

void Collider::OnDisable() {
    if (!body_) return;
    if (auto* w = PhysicsDetail::World::Current()) w->RemoveCollider(body_);
    body_ = nullptr;
}

void Collider::OnDestroy() {
    OnDisable();
}

Bounds Collider::bounds() const {
    // A mesh collider with no triangles has a body but no shape to measure.
    if (!body_ || !body_->usable) return Bounds(transform()->position(), Vec3{});
    // Picks up moves and shape edits made since the last sync, which would otherwise give a stale
    // box.
    if (auto* w = PhysicsDetail::World::Current()) w->SyncBody(*body_);
    btVector3 lo, hi;
    body_->worldObject()->getCollisionShape()->getAabb(body_->worldObject()->getWorldTransform(), lo, hi);
    return Bounds::FromMinMax(PhysicsDetail::FromBt(lo), PhysicsDetail::FromBt(hi));
}

void MeshCollider::SetSharedMesh(Ref<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    if (body())
        if (auto* w = PhysicsDetail::World::Current()) w->MarkShapeChanged(*body());
}

Rigidbody* Collider::attachedRigidbody() const {
    // Falls through to the component lookup while the collider is disabled or not yet attached.
    if (body_ && body_->attachedTo) return body_->attachedTo->rigidbody;
    return GetComponent<Rigidbody>();
}

}  // namespace Engine
