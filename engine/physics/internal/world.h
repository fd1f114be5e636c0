// The physics world behind Physics, the colliders and the bodies. Private to engine/physics: this header
// includes Bullet and must never be included from a public header.
//
// Every collider in the world has a Body: its Bullet collision object, its shape, and the world-space data
// the exact ray tests use. A collider on an object with a Rigidbody lends its shape to that body's Bullet
// rigid body instead of standing in the world on its own. Transforms are compared with a snapshot of each
// collider's chain of parents before every query and step, so a moved object is brought up to date without
// a full rebuild; a mesh's triangle tree (MeshShape) is kept across moves and rebuilt only for a new mesh.
#pragma once

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

class Mesh;
class MeshCollider;

namespace PhysicsDetail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// The local pose of one transform of a chain, to notice moves cheaply.
struct ChainLevel {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    void Take(const Transform* t) {
        transform = t, parent = t->parent();
        position = t->localPosition(), rotation = t->localRotation(), scale = t->localScale();
    }
    bool Same(const Transform* t) const {
        return transform == t && parent == t->parent() && position == t->localPosition() &&
               rotation == t->localRotation() && scale == t->localScale();
    }
};

// Runs once per collider per query, so it reads as little as it can: the leaf inline, then its ancestors.
class TransformSnapshot {
public:
    // True when any transform of the chain moved or was re-parented since the last Take.
    bool Changed() const { return Changed(leaf_.transform); }
    bool Changed(const Transform* leaf) const {
        if (!leaf_.Same(leaf)) return true;
        size_t i = 0;
        for (const Transform* p = leaf_.parent; p; p = p->parent(), ++i)
            if (i >= up_.size() || !up_[i].Same(p)) return true;
        return i != up_.size();
    }
    void Take(const Transform* leaf) {
        leaf_.Take(leaf);
        up_.clear();
        for (const Transform* p = leaf_.parent; p; p = p->parent()) up_.emplace_back().Take(p);
    }

    const Transform* leaf() const { return leaf_.transform; }

private:
    ChainLevel leaf_;
    std::vector<ChainLevel> up_;
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A mesh's triangles copied for Bullet and its triangle tree, built once.
struct MeshShape {
    std::vector<float> vertices;  // xyz per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    uint32_t meshSlot = 0, meshGeneration = 0;
    uint64_t meshVersion = 0;

    Vec3 Vertex(int i) const {
        const size_t b = static_cast<size_t>(i) * 3;
        return {vertices[b], vertices[b + 1], vertices[b + 2]};
    }
};

// What the shape was built from; a difference means a rebuild.
struct ShapeKey {
    std::array<float, 10> values{};  // centre, sizes, world scale
    uint32_t meshSlot = 0, meshGeneration = 0;
    uint64_t meshVersion = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct Dynamics;

struct Body {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, cached for the per-query check
    ShapeKind kind = ShapeKind::Box;
    int index = -1;  // position in World::bodies_

    ShapeKey key;
    bool built = false;   // shape and world data are current
    bool usable = false;  // has a shape at all (a mesh collider needs a non-empty mesh)

    std::unique_ptr<btCollisionShape> shape;  // primitive, or the scaled wrapper of `mesh`
    std::shared_ptr<MeshShape> mesh;
    btCollisionObject object;  // used while the collider is on no body
    bool objectInWorld = false;
    Dynamics* attachedTo = nullptr;
    // Surface settings last copied to Bullet.
    float restitution = -1.0f, friction = -1.0f;
    bool trigger = false;

    // World-space data for the exact ray tests.
    Mat4 toWorld = Mat4::Identity;  // the object's transform, scale included
    Mat4 toLocal = Mat4::Identity;
    Vec3 worldCenter;  // sphere and capsule centre
    Vec3 axis;         // capsule axis (unit)
    float halfSegment = 0.0f;
    float radius = 0.0f;
    Vec3 halfExtents;  // box, in local units around `localCenter`
    Vec3 localCenter;

    btCollisionObject* worldObject();
};

struct Dynamics {
    Rigidbody* rigidbody = nullptr;
    int index = -1;
    Body* source = nullptr;  // the collider lending its shape, or nullptr
    btEmptyShape emptyShape;
    std::unique_ptr<btRigidBody> body;
    TransformSnapshot snapshot;
    float appliedMass = -1.0f;  // -1: rebuild the Bullet body (shape, mass, flags) at the next sync
    bool appliedKinematic = false;
    Vec3 centerOffset;  // collider centre in the object's local space, scaled
};

class World final : public EngineSystem {
public:
    World();
    ~World() override;

    // Inline: every query asks.
    static World* Current() {
        Runtime* rt = Runtime::TryCurrent();
        return rt && !rt->shuttingDown() ? rt->GetSystem<World>() : nullptr;
    }

    void OnPhysics(float dt) override;
    void OnShutdown() override;

    Body* AddCollider(Collider* c);
    void RemoveCollider(Body* b);
    Dynamics* AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Dynamics* d);

    // Brings every body up to date with its collider and transform.
    // `full` also compares every collider's shape fields and meshes; the first query of each frame and
    // every step do, later queries of a frame only look for moved transforms.
    void Sync(bool full = false);
    // A query's sync, checked inline: most queries of a frame find nothing to bring up to date, which is
    // exactly when Sync would change nothing.
    void SyncForQuery() {
        if (Time::frameCount() == lastFullSync_ && unbuilt_.empty() && !attachmentsDirty_ &&
            dynamics_.empty() && Transform::changeCount() == lastTransformChange_)
            return;
        Sync();
    }
    uint64_t lastTransformChange_ = 0;
    // One collider, fully.
    void SyncBody(Body& b) {
        SyncBody(b, !b.built || snapshots_[static_cast<size_t>(b.index)].Changed(), true);
    }
    // A collider's shape settings changed: rebuild it before the next query.
    void MarkShapeChanged(Body& b);
    void Step(float dt);

    // Ray tests; distances are along the unit ray direction. A world cast keeps the nearest hit in
    // `nearest` when given (untouched on a miss), else adds every hit to `all`; true when it hit.
    bool RaycastBody(Body& b, const Ray& ray, float maxDistance, RaycastHit& hit) const;
    bool RaycastWorld(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
                      RaycastHit* nearest, std::vector<RaycastHit>* all);

    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }

private:
    void SyncBody(Body& b, bool moved, bool checkShape);
    void RebuildShape(Body& b, const ShapeKey& key, const Vec3& scale);
    void UpdateWorldData(Body& b);
    void PlaceObject(Body& b);
    void ResolveAttachments();
    void Attach(Dynamics& d, Body* source);
    void SyncDynamics(Dynamics& d);
    void ApplyPending(Dynamics& d, float dt);
    void WriteBack(Dynamics& d);
    void DispatchContacts();
    ShapeKey KeyOf(const Body& b, const Vec3& scale) const;
    std::shared_ptr<MeshShape> MeshShapeFor(const Ref<Mesh>& mesh);
    // Builds the triangle trees that `bodies` are missing on worker threads, when there are enough
    // triangles to pay for them (a level's activation: tens of meshes, some 20 ms on one core); kept in
    // prebuilt_ until the bodies took them.
    void PrebuildMeshShapes(const std::vector<Body*>& bodies);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<Body>> bodies_;
    // Kept apart from the bodies, and contiguous, for the per-query scan.
    std::vector<TransformSnapshot> snapshots_;
    std::vector<Body*> unbuilt_;
    int64_t lastFullSync_ = -1;
    std::vector<std::unique_ptr<Dynamics>> dynamics_;
    bool attachmentsDirty_ = false;
    float accumulator_ = 0.0f;
    std::unordered_set<uint64_t> touching_;  // collider pairs in contact after the last step
    // Colliders sharing a mesh share its triangle tree.
    std::unordered_map<uint64_t, std::weak_ptr<MeshShape>> meshCache_;
    std::vector<std::shared_ptr<MeshShape>> prebuilt_;
    // The broadphase trees' ray traversal stack, kept between queries (main thread only, like the rest).
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace PhysicsDetail
}  // namespace Engine
