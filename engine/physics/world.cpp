// The world's bookkeeping: creation, colliders and bodies coming and going, and keeping them in sync.
#include "engine/physics/internal/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/primitive_colliders.h"

namespace Engine::PhysicsDetail {

namespace {

// Surfaces combine by averaging, so a bouncy ball bounces off a dull floor.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // Restitution 0.8 against 0 gives 0.4, where Bullet's own rule, the product, would give 0.
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// Runs during static initialization, before any Runtime needs the factory. The two callbacks are
// Bullet globals, so the averaging holds for every world in the process.
[[maybe_unused]] const bool registered = [] {
    Runtime::RegisterSystemFactory(200, [](Runtime&) { return std::make_unique<World>(); });
    Runtime::RegisterLifetimeHooks([] { Physics::ResetSettings(); }, [] { Physics::ResetSettings(); });
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    return true;
}();

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// The object that stands for this collider in the Bullet world: the rigid body it is attached to,
// otherwise its own static object.
btCollisionObject* Body::worldObject() {
    if (attachedTo && attachedTo->body) return attachedTo->body.get();
    return &object;
}

World::World()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(btVector3(0, 0, 0));  // each body gets its own, see ApplyPending
}

World::~World() {
    OnShutdown();
}

// Everything leaves the Bullet world before its memory is freed, and the components are told that
// their entries are gone, so none keeps a dangling pointer. The destructor calls this again, which
// then finds the lists of bodies and dynamics empty.
void World::OnShutdown() {
    for (auto& d : dynamics_) {
        if (d->body->isInWorld()) world_->removeRigidBody(d->body.get());
        if (d->rigidbody) d->rigidbody->AttachDynamics(nullptr);
    }
    for (auto& b : bodies_) {
        if (b->objectInWorld) world_->removeCollisionObject(&b->object);
        if (b->collider) b->collider->DetachBody();
    }
    dynamics_.clear();
    bodies_.clear();
    touching_.clear();
}

// Only registers the collider; its shape and place in the world come with the next Sync, through
// unbuilt_. Gives null for a collider class it has no shape for. `index` is the slot in both
// bodies_ and snapshots_, which must stay parallel.
Body* World::AddCollider(Collider* c) {
    auto b = std::make_unique<Body>();
    b->collider = c;
    b->transform = c->transform();
    if (dynamic_cast<BoxCollider*>(c))
        b->kind = ShapeKind::Box;
    else if (dynamic_cast<SphereCollider*>(c))
        b->kind = ShapeKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(c))
        b->kind = ShapeKind::Capsule;
    else if (dynamic_cast<MeshCollider*>(c))
        b->kind = ShapeKind::Mesh;
    else
        return nullptr;  // a collider class with no shape of its own
    // The raw pointers to the body stay valid when bodies_ grows, because the vector moves only
    // the unique_ptrs.
    b->object.setUserPointer(b.get());
    b->index = static_cast<int>(bodies_.size());
    snapshots_.emplace_back().Take(b->transform);
    unbuilt_.push_back(b.get());
    bodies_.push_back(std::move(b));
    // The new collider may now be the first on its object, which changes the shape a Rigidbody
    // there takes.
    attachmentsDirty_ = true;
    return bodies_.back().get();
}

// Undoes AddCollider. The rigid body using this shape is taken out first and given its empty
// shape, since the shape is freed along with `b`.
void World::RemoveCollider(Body* b) {
    if (!b || b->index < 0) return;
    if (Dynamics* d = b->attachedTo) {
        if (d->body->isInWorld()) world_->removeRigidBody(d->body.get());
        d->body->setCollisionShape(&d->emptyShape);
        d->body->setUserPointer(nullptr);
        d->source = nullptr;
        d->appliedMass = -1.0f;
        b->attachedTo = nullptr;
    }
    if (b->objectInWorld) world_->removeCollisionObject(&b->object);
    b->objectInWorld = false;
    // The list holds raw pointers, so a collider removed before its first Sync must leave it
    // before being freed.
    std::erase(unbuilt_, b);
    const size_t i = static_cast<size_t>(b->index);
    // The last entry fills the gap so that no others move: removing slot 1 of 4 puts the body from
    // slot 3 there. Its index must be rewritten, and both arrays swapped alike, or snapshots would
    // be compared for the wrong body.
    std::swap(bodies_[i], bodies_.back());
    std::swap(snapshots_[i], snapshots_.back());
    bodies_[i]->index = static_cast<int>(i);
    bodies_.pop_back();  // frees b
    snapshots_.pop_back();
    attachmentsDirty_ = true;
}

// Creates the body on its empty shape with a placeholder mass and leaves it out of the world.
// ResolveAttachments finds its collider at the next Sync, and SyncDynamics follows.
Dynamics* World::AddRigidbody(Rigidbody* rb) {
    auto d = std::make_unique<Dynamics>();
    d->rigidbody = rb;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &d->emptyShape);
    d->body = std::make_unique<btRigidBody>(info);
    // Without this flag, Bullet would overwrite the body's own gravity with the world's, which is
    // zero, whenever the body is added.
    d->body->setFlags(d->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    d->index = static_cast<int>(dynamics_.size());
    dynamics_.push_back(std::move(d));
    attachmentsDirty_ = true;
    return dynamics_.back().get();
}

void World::RemoveRigidbody(Dynamics* d) {
    if (!d || d->index < 0) return;
    if (d->body->isInWorld()) world_->removeRigidBody(d->body.get());
    if (Body* s = d->source) {
        // The collider loses its rigid body but not its shape, so the link is cut on both sides
        // before the Dynamics is freed.
        s->attachedTo = nullptr;
        d->source = nullptr;
        if (s->usable) PlaceObject(*s);  // back in the world as a standalone collider
    }
    const int i = d->index;
    std::swap(dynamics_[static_cast<size_t>(i)], dynamics_.back());
    dynamics_[static_cast<size_t>(i)]->index = i;
    dynamics_.pop_back();
    attachmentsDirty_ = true;
}

// Queues the body for rebuilding once, however often its fields change before the next Sync; the
// cleared `built` makes SyncBody remake the shape even if the key comes out equal.
void World::MarkShapeChanged(Body& b) {
    if (b.built && std::find(unbuilt_.begin(), unbuilt_.end(), &b) == unbuilt_.end()) unbuilt_.push_back(&b);
    b.built = false;
}

// Brings the Bullet world in line with transforms and collider fields: new shapes first, then
// moved or changed bodies, then attachments, then rigid bodies, as each stage uses the results of
// those before. The first call in a frame is always full, so a field changed directly is noticed
// at least then; later calls look only at movement.
void World::Sync(bool full) {
    const int64_t frame = Time::frameCount();
    if (frame != lastFullSync_) full = true;
    if (full) lastFullSync_ = frame;
    if (!unbuilt_.empty()) {  // most queries find none: skip the builder's set-up
        PrebuildMeshShapes(unbuilt_);
        for (Body* b : unbuilt_) SyncBody(*b, true, true);
        unbuilt_.clear();
        prebuilt_.clear();  // the bodies hold the ones they took
    }
    // Nothing moved since the last check: no transform needs reading.
    const bool anyMoved = Transform::changeCount() != lastTransformChange_;
    lastTransformChange_ = Transform::changeCount();
    // With autoSyncTransforms off, movement waits for the next full pass. A full pass visits every
    // body even if no transform changed, because collider fields may have.
    const size_t n = full || (Physics::autoSyncTransforms && anyMoved) ? bodies_.size() : 0;
    constexpr size_t kAhead = 8;  // the transforms are scattered in memory: ask for them early
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            // Three 64-byte steps cover the start of the transform that is due eight rounds later.
            // A prefetch is only a hint and cannot fault.
            const char* next = reinterpret_cast<const char*>(snapshots_[i + kAhead].leaf());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
        }
        const bool moved = snapshots_[i].Changed();
        if (moved || full) SyncBody(*bodies_[i], moved, full);
    }
    if (attachmentsDirty_) ResolveAttachments();
    for (auto& d : dynamics_) SyncDynamics(*d);
}

// Collects the values that shape and placement depend on, so that comparing two keys tells whether
// to rebuild. The first three slots are the scale, which SyncBody and UpdateWorldData read back.
// The center is included because moving it must update the placement, though the shape stays the
// same. A missing mesh leaves the mesh part at its defaults.
ShapeKey World::KeyOf(const Body& b, const Vec3& s) const {
    ShapeKey k;
    auto& v = k.values;
    v[0] = s.x, v[1] = s.y, v[2] = s.z;
    switch (b.kind) {
        case ShapeKind::Box: {
            auto* c = static_cast<const BoxCollider*>(b.collider);
            v[3] = c->center.x, v[4] = c->center.y, v[5] = c->center.z;
            v[6] = c->size.x, v[7] = c->size.y, v[8] = c->size.z;
            break;
        }
        case ShapeKind::Sphere: {
            auto* c = static_cast<const SphereCollider*>(b.collider);
            v[3] = c->center.x, v[4] = c->center.y, v[5] = c->center.z;
            v[6] = c->radius;
            break;
        }
        case ShapeKind::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(b.collider);
            v[3] = c->center.x, v[4] = c->center.y, v[5] = c->center.z;
            v[6] = c->radius, v[7] = c->height, v[8] = static_cast<float>(c->direction);
            break;
        }
        case ShapeKind::Mesh: {
            auto* c = static_cast<const MeshCollider*>(b.collider);
            if (const Mesh* m = c->sharedMesh().Get()) {
                k.meshSlot = c->sharedMesh().slot();
                k.meshGeneration = c->sharedMesh().generation();
                k.meshVersion = m->version();
            }
            break;
        }
    }
    return k;
}

// `moved` refreshes the pose and matrices, `checkShape` compares the collider's fields with the
// last key; a body not yet built gets both.
void World::SyncBody(Body& b, bool moved, bool checkShape) {
    const Transform* t = b.transform;
    moved = moved || !b.built;
    if (moved) {
        snapshots_[static_cast<size_t>(b.index)].Take(t);
        b.toWorld = t->localToWorldMatrix();
        b.toLocal = b.toWorld.Inverse();
    }
    if (!moved && !checkShape) return;
    // An unmoved body reuses the scale of its last key, which spares working it out from the
    // parents again.
    const Vec3 scale{b.key.values[0], b.key.values[1], b.key.values[2]};
    const ShapeKey key = KeyOf(b, moved ? t->lossyScale() : scale);
    const bool reshaped = !b.built || !(key == b.key);
    if (reshaped) {
        RebuildShape(b, key, {key.values[0], key.values[1], key.values[2]});
        if (b.attachedTo) b.attachedTo->appliedMass = -1.0f;  // the body takes the new shape
    }
    // A body attached to a Rigidbody must not be placed as a static object as well, or it would be
    // in the world twice.
    if (moved || reshaped) {
        UpdateWorldData(b);
        if (!b.attachedTo) PlaceObject(b);
    }
    b.built = true;

    const Collider& c = *b.collider;
    if (reshaped || c.bounciness != b.restitution || c.friction != b.friction || c.isTrigger != b.trigger) {
        b.restitution = c.bounciness, b.friction = c.friction, b.trigger = c.isTrigger;
        // Both objects get the surface, so the collider's own one is up to date when a Rigidbody
        // is removed. Unattached, the two are the same and are simply written twice.
        for (btCollisionObject* o : {static_cast<btCollisionObject*>(&b.object), b.worldObject()}) {
            o->setRestitution(c.bounciness);
            o->setFriction(c.friction);
            const int flags = o->getCollisionFlags();
            // A trigger still reports overlaps, but Bullet applies no contact forces to it.
            o->setCollisionFlags(c.isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                             : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
    }
}

// Caches the collider's geometry for direct use. Spheres and capsules are stored in world space
// with the scale applied; a box stays in local space, so its half extents leave out the scale that
// toWorld already carries.
void World::UpdateWorldData(Body& b) {
    const Vec3 s{b.key.values[0], b.key.values[1], b.key.values[2]};
    switch (b.kind) {
        case ShapeKind::Box: {
            auto* c = static_cast<const BoxCollider*>(b.collider);
            b.localCenter = c->center;
            b.halfExtents = {std::fabs(c->size.x) * 0.5f, std::fabs(c->size.y) * 0.5f,
                             std::fabs(c->size.z) * 0.5f};
            break;
        }
        case ShapeKind::Sphere: {
            auto* c = static_cast<const SphereCollider*>(b.collider);
            b.worldCenter = b.toWorld.MultiplyPoint3x4(c->center);
            b.radius = std::fabs(c->radius) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
            break;
        }
        case ShapeKind::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(b.collider);
            const int dir = std::clamp(c->direction, 0, 2);
            Vec3 local;
            local[dir] = 1.0f;
            b.worldCenter = b.toWorld.MultiplyPoint3x4(c->center);
            // Turned by the rotation alone, so that uneven scale cannot tilt the axis.
            b.axis = (b.collider->transform()->rotation() * local).Normalized();
            b.radius = std::fabs(c->radius) * MaxAbs(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            // Distance from the center to either cap's center: height 2 with radius 0.5 gives 0.5,
            // half the length that RebuildShape passes to Bullet.
            b.halfSegment = std::max(0.0f, std::fabs(c->height * s[dir]) * 0.5f - b.radius);
            break;
        }
        case ShapeKind::Mesh:
            break;
    }
}

// Puts the standalone object into the world, or moves it if already there. The Bullet transform
// holds only rotation and position, as the scale is built into the shape.
void World::PlaceObject(Body& b) {
    if (!b.usable) {
        if (b.objectInWorld) world_->removeCollisionObject(&b.object);
        b.objectInWorld = false;
        return;
    }
    const Transform* t = b.collider->transform();
    // Mesh vertices are relative to the transform itself; the other kinds are centered on their
    // shape, so they replace this with the collider's center in world space.
    Vec3 origin = t->position();
    if (b.kind == ShapeKind::Sphere || b.kind == ShapeKind::Capsule)
        origin = b.worldCenter;
    else if (b.kind == ShapeKind::Box)
        origin = b.toWorld.MultiplyPoint3x4(b.localCenter);
    b.object.setWorldTransform(btTransform(ToBt(t->rotation()), ToBt(origin)));
    if (!b.objectInWorld) {
        b.object.setCollisionFlags(b.object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Static objects are filtered against each other, since two things that never move need no
        // contacts.
        world_->addCollisionObject(&b.object, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        b.objectInWorld = true;
    } else {
        // The broadphase would otherwise keep looking for the object at its old place.
        world_->updateSingleAabb(&b.object);
    }
}

// Gives each Rigidbody the first collider on its object that has a body here; colliders without
// one are passed over. With none left, the source becomes null.
void World::ResolveAttachments() {
    attachmentsDirty_ = false;
    for (auto& d : dynamics_) {
        Body* want = nullptr;
        for (Collider* c : d->rigidbody->gameObject()->GetComponents<Collider>())
            if (c->body()) {
                want = c->body();
                break;
            }
        if (want != d->source) Attach(*d, want);
    }
}

// Switches a rigid body to another collider. The old one returns to the world as a static object,
// and the new one's static object leaves it, or the body would collide with its own collider.
void World::Attach(Dynamics& d, Body* source) {
    if (d.body->isInWorld()) world_->removeRigidBody(d.body.get());
    if (Body* old = d.source) {
        old->attachedTo = nullptr;
        PlaceObject(*old);
    }
    d.source = source;
    if (source) {
        source->attachedTo = &d;
        if (source->objectInWorld) world_->removeCollisionObject(&source->object);
        source->objectInWorld = false;
    }
    d.appliedMass = -1.0f;  // rebuild the body at the next SyncDynamics
}

}  // namespace Engine::PhysicsDetail

namespace Engine {

// Runs from both lifetime hooks, so settings changed under one Runtime do not carry over to the
// next.
void Physics::ResetSettings() {
    queriesHitBackfaces = false;
    queriesHitTriggers = true;
    gravity = {0.0f, -9.81f, 0.0f};
    maxStepsPerFrame = 3;
    autoSyncTransforms = true;
    Physics2D::queriesHitTriggers = true;
}

// Forces a full pass whatever autoSyncTransforms says; without a world it does nothing.
void Physics::SyncTransforms() {
    if (auto* w = PhysicsDetail::World::Current()) w->Sync(true);
}

void Physics::Simulate(float step) {
    // A zero, negative or NaN step fails this test and is ignored.
    if (auto* w = PhysicsDetail::World::Current(); w && step > 0.0f) w->Step(step);
}

}  // namespace Engine
