// The fixed physics step: bodies in, one Bullet step, poses out, then the collision-enter callbacks.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/world.h"
#include "engine/physics/primitive_colliders.h"

namespace Engine::PhysicsDetail {

namespace {

// The centre is in the collider's local units, before scale; a null body or a mesh gives zero. The
// static_casts rely on AddCollider having set kind from the collider's real class.
Vec3 CenterOf(const Body* b) {
    if (!b) return {};
    switch (b->kind) {
        case ShapeKind::Box:
            return static_cast<const BoxCollider*>(b->collider)->center;
        case ShapeKind::Sphere:
            return static_cast<const SphereCollider*>(b->collider)->center;
        case ShapeKind::Capsule:
            return static_cast<const CapsuleCollider*>(b->collider)->center;
        case ShapeKind::Mesh:
            return {};
    }
    return {};
}

// Bullet multiplies velocity by (1 - damping)^dt, so this value makes it decay as exp(-drag * dt).
// A drag of 1 gives about 0.632; a negative drag counts as 0.
float Damping(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f);
}

}  // namespace

// Frame time is saved up and spent in whole fixed steps. With a step of 0.02, a dt of 0.05 runs
// two and carries 0.01 over; with a cap of 3, a dt of 0.1 runs three and the remaining 0.04 is
// dropped.
void World::OnPhysics(float dt) {
    const float fixed = Time::fixedDeltaTime();
    accumulator_ += std::max(0.0f, dt);
    int steps = 0;
    // A frame of exactly one fixed step must run it despite rounding in the accumulator.
    while (accumulator_ >= fixed * 0.9999f && steps < std::max(1, Physics::maxStepsPerFrame)) {
        Step(fixed);
        accumulator_ -= fixed;
        ++steps;
    }
    if (accumulator_ >= fixed) accumulator_ = 0.0f;  // a long frame drops what the cap did not run
    accumulator_ = std::max(0.0f, accumulator_);
}

// The order matters: Sync settles the masses and poses that ApplyPending needs, and WriteBack runs
// before DispatchContacts so that collision handlers see the transforms of the finished step.
void World::Step(float dt) {
    Sync(true);
    for (auto& d : dynamics_) ApplyPending(*d, dt);
    // With zero substeps Bullet advances by exactly dt in one go and keeps no leftover time of its
    // own; OnPhysics already does that.
    world_->stepSimulation(dt, 0, dt);
    for (auto& d : dynamics_) WriteBack(*d);
    DispatchContacts();
}

void World::SyncDynamics(Dynamics& d) {
    Rigidbody* rb = d.rigidbody;
    btRigidBody& body = *d.body;
    const Transform* t = rb->transform();
    Body* src = d.source && d.source->usable ? d.source : nullptr;
    // Triangle meshes cannot be simulated as free bodies; they move with their transform instead.
    const bool kinematic = rb->isKinematic || (src && src->kind == ShapeKind::Mesh);
    const bool rebuild = d.appliedMass != rb->mass || d.appliedKinematic != kinematic || !body.isInWorld();
    const bool moved = d.snapshot.Changed(t);
    // Bullet's body origin sits at the collider's centre, not at the transform, so the scaled
    // offset is kept for copying poses both ways.
    if (moved) d.centerOffset = Vec3::Scale(CenterOf(src), t->lossyScale());

    if (rebuild) {
        // addRigidBody sorts a body into static, kinematic or dynamic handling, so the body leaves
        // the world before its mass and flags change and re-enters below.
        if (body.isInWorld()) world_->removeRigidBody(&body);
        btCollisionShape* shape = src ? src->shape.get() : &d.emptyShape;
        body.setCollisionShape(shape);
        body.setUserPointer(src);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) {
            // Zero mass makes setMassProps mark the body static. The flags read beforehand are
            // written back afterwards, which drops that mark and leaves the body kinematic.
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            // Bullet takes a mass of zero to mean immovable, so zero and negative masses are
            // raised to a tiny positive one.
            const float mass = std::max(rb->mass, 1e-7f);
            btVector3 inertia(0, 0, 0);
            if (src)
                shape->calculateLocalInertia(mass, inertia);
            else
                inertia =
                    btVector3(1, 1, 1) * (0.1f * mass);  // a small solid ball's, for a body with no shape
            body.setMassProps(mass, inertia);
            // Plain setActivationState does not override DISABLE_DEACTIVATION, so a body that was
            // kinematic needs the forced call to be able to sleep again.
            body.forceActivationState(ACTIVE_TAG);
        }
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        if (src) {
            if (src->collider->isTrigger)
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            body.setRestitution(src->collider->bounciness);
            body.setFriction(src->collider->friction);
        }
        d.appliedMass = rb->mass;
        d.appliedKinematic = kinematic;
        d.centerOffset = Vec3::Scale(CenterOf(src), t->lossyScale());
    }
    if (moved || rebuild) {
        const Quat r = t->rotation();
        const btTransform pose(ToBt(r), ToBt(t->position() + r * d.centerOffset));
        body.setWorldTransform(pose);
        // A kinematic body keeps its previous pose so that the step sees it move (and pushes with it).
        if (!kinematic || rebuild) body.setInterpolationWorldTransform(pose);
        if (rebuild)
            world_->addRigidBody(&body);
        else
            world_->updateSingleAabb(&body);
        body.activate(true);
        d.snapshot.Take(t);
    }
}

// Turns the requests gathered since the last step into new velocities, then clears them, so they
// act in one step even when the frame runs several. A kinematic body follows its transform, so its
// requests are thrown away.
void World::ApplyPending(Dynamics& d, float dt) {
    Rigidbody::Pending& p = d.rigidbody->pending();
    btRigidBody& body = *d.body;
    if (d.appliedKinematic) {
        p = {};
        return;
    }
    const float invMass = body.getInvMass();
    Vec3 v = p.hasVelocity ? p.velocity : FromBt(body.getLinearVelocity());
    // Forces and accelerations are spread over dt; impulses and velocity changes act at once. At
    // mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
    v += (p.force * invMass + p.acceleration) * dt + p.impulse * invMass + p.velocityChange;
    Vec3 w = p.hasAngularVelocity ? p.angularVelocity : FromBt(body.getAngularVelocity());
    const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
    w += FromBt(invI * ToBt(p.torque * dt + p.angularImpulse)) + p.angularAcceleration * dt +
         p.angularVelocityChange;
    // Without this test the activate call below would wake sleeping bodies at each step.
    const bool pushed = p.hasVelocity || p.hasAngularVelocity || p.force != Vec3{} ||
                        p.acceleration != Vec3{} || p.impulse != Vec3{} || p.velocityChange != Vec3{} ||
                        p.torque != Vec3{} || p.angularImpulse != Vec3{} || p.angularAcceleration != Vec3{} ||
                        p.angularVelocityChange != Vec3{};
    p = {};
    if (pushed) {
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        body.activate(true);
    }
    body.setGravity(d.rigidbody->useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    body.setDamping(Damping(d.rigidbody->drag), Damping(d.rigidbody->angularDrag));
}

void World::WriteBack(Dynamics& d) {
    if (d.appliedKinematic || !d.body->isActive()) return;
    Transform* t = d.rigidbody->transform();
    const btTransform& pose = d.body->getWorldTransform();
    const Quat r = FromBt(pose.getRotation()).Normalized();
    t->SetPositionAndRotation(FromBt(pose.getOrigin()) - r * d.centerOffset, r);
    // Without this snapshot the next SyncDynamics would take the step's own result for an outside
    // move and wake the body again.
    d.snapshot.Take(t);
}

namespace {

struct Enter {
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;  // as seen from a
    Vec3 relativeVelocity;               // of b relative to a
};

Vec3 VelocityOf(const btCollisionObject* o) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? FromBt(rb->getLinearVelocity()) : Vec3{};
}

void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, Collision& c) {
    Collider* me = self.Get();
    if (!me || !other.Get()) return;
    // Both colliders are looked up again before each handler, because an earlier one may have
    // destroyed either.
    for (ICollisionHandler* h : me->gameObject()->GetComponents<ICollisionHandler>()) {
        auto* comp = dynamic_cast<Component*>(h);
        if (!comp || !comp->isActiveAndEnabled() || !self.Get() || !other.Get()) continue;
        try {
            h->OnCollisionEnter(c);
        } catch (const std::exception& e) {
            Log::Error(comp->ToString() + " OnCollisionEnter failed: " + e.what());
        }
    }
}

}  // namespace

// Compares this step's touching pairs with the last step's in touching_ and reports the new ones.
// Events are gathered first and delivered after the loop, because handlers may change the world
// and with it Bullet's manifold list.
void World::DispatchContacts() {
    std::unordered_set<uint64_t> now;
    std::vector<Enter> enters;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* ba = static_cast<Body*>(m->getBody0()->getUserPointer());
        auto* bb = static_cast<Body*>(m->getBody1()->getUserPointer());
        if (!ba || !bb || ba->collider->isTrigger || bb->collider->isTrigger) continue;
        const uint32_t ia = ba->collider->GetInstanceID(), ib = bb->collider->GetInstanceID();
        // The smaller ID goes into the upper 32 bits, so IDs 7 and 3 give the same key in either
        // order.
        const uint64_t key = (static_cast<uint64_t>(std::min(ia, ib)) << 32) | std::max(ia, ib);
        // A pair with several manifolds is reported once, from the first; a pair that touched in
        // the last step is not reported.
        if (!now.insert(key).second || touching_.count(key)) continue;
        Enter e{ba->collider, bb->collider, {}, VelocityOf(m->getBody1()) - VelocityOf(m->getBody0())};
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The point lies halfway between the two surfaces, and Bullet's normal on B points
            // towards A.
            e.contacts.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                  FromBt(pt.m_normalWorldOnB), pt.getDistance(), ba->collider, bb->collider});
        }
        enters.push_back(std::move(e));
    }
    // Stored before handlers run, so a handler that calls Physics::Simulate compares against this
    // step. Pairs that parted drop out and can enter again later.
    touching_ = std::move(now);

    for (Enter& e : enters) {
        if (!e.a.Get() || !e.b.Get()) continue;
        Collision forA{e.b.Get(), e.b->gameObject(), e.b->attachedRigidbody(), e.contacts,
                       e.relativeVelocity};
        Deliver(e.a, e.b, forA);
        if (!e.a.Get() || !e.b.Get()) continue;
        for (ContactPoint& c : e.contacts) {
            c.normal = -c.normal;
            std::swap(c.thisCollider, c.otherCollider);
        }
        Collision forB{e.a.Get(), e.a->gameObject(), e.a->attachedRigidbody(), std::move(e.contacts),
                       -e.relativeVelocity};
        Deliver(e.b, e.a, forB);
    }
}

}  // namespace Engine::PhysicsDetail
