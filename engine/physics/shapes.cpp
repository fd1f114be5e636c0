// Bullet shapes built from the colliders' fields and their world scale.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/internal/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"

namespace Engine::PhysicsDetail {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Bullet's collision margin would swallow small shapes; keep it a fraction of the smallest dimension.
void FitMargin(btCollisionShape& shape, float smallest) {
    // A fifth of the smallest dimension, held between 0.0005 and 0.04: a box 0.1 thick gets 0.02,
    // and from 0.2 upward the margin stays at 0.04.
    shape.setMargin(std::min(btScalar(0.04), std::max(btScalar(0.0005), btScalar(smallest * 0.2f))));
}

// Copies the mesh into arrays that the MeshShape owns, because Bullet's index array keeps pointers
// to them instead of copying. They must not be resized once it exists and must live as long as the
// shape. Gives null when there is no whole triangle or an index is out of range.
std::shared_ptr<MeshShape> BuildMeshShape(const Mesh& mesh) {
    const auto& verts = mesh.vertices();
    const auto& tris = mesh.triangles();
    if (tris.size() < 3 || verts.empty()) return nullptr;
    for (uint32_t i : tris)
        if (i >= verts.size()) {
            Log::Warning("Mesh collider ignores mesh \"" + mesh.name() +
                         "\": a triangle index is out of range");
            return nullptr;
        }
    auto s = std::make_shared<MeshShape>();
    s->vertices.reserve(verts.size() * 3);
    for (const Vec3& v : verts) s->vertices.insert(s->vertices.end(), {v.x, v.y, v.z});
    // Indices left over after the last whole triangle are dropped: 8 indices give 2 triangles and
    // 6 copied indices.
    const size_t triangles = tris.size() / 3;
    s->indices.assign(tris.begin(), tris.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    s->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), s->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(verts.size()), s->vertices.data(), static_cast<int>(3 * sizeof(float)));
    // The tree over the triangles is built in this constructor, which is the costly part that
    // PrebuildMeshShapes spreads over threads; `true` asks for compressed, quantized bounds.
    s->shape = std::make_unique<btBvhTriangleMeshShape>(s->arrays.get(), true);
    return s;
}

}  // namespace

// Gives bodies with the same mesh one shared, unscaled tree; RebuildShape wraps it with each
// body's own scale. The cache holds weak references, so a tree goes away with its last user.
std::shared_ptr<MeshShape> World::MeshShapeFor(const Ref<Mesh>& ref) {
    const Mesh* mesh = ref.Get();
    if (!mesh) return nullptr;
    // Slot in the high half, generation in the low half: slot 2 with generation 5 gives
    // 0x200000005. PrebuildMeshShapes must form the same key, or its trees would not be found
    // here.
    const uint64_t id = (static_cast<uint64_t>(ref.slot()) << 32) | ref.generation();
    // An edited mesh keeps its id but gets another version, so the version must match too. On a
    // mismatch the new tree takes over the entry, while bodies still holding the old one keep it
    // alive.
    if (auto it = meshCache_.find(id); it != meshCache_.end())
        if (auto cached = it->second.lock(); cached && cached->meshVersion == mesh->version()) return cached;
    auto built = BuildMeshShape(*mesh);
    if (!built) return nullptr;
    built->meshSlot = ref.slot();
    built->meshGeneration = ref.generation();
    built->meshVersion = mesh->version();
    meshCache_[id] = built;
    // Expired entries are swept only once they can outnumber the live ones: with 40 bodies the
    // sweep starts at 81 entries, with 10 bodies at 65.
    if (meshCache_.size() > 64 && meshCache_.size() > bodies_.size() * 2)
        std::erase_if(meshCache_, [](const auto& e) { return e.second.expired(); });
    return built;
}

// Fills the cache with the trees the given bodies will need, so that the MeshShapeFor calls that
// follow in Sync find them ready. Skipping a mesh here costs only time, since MeshShapeFor builds
// whatever it does not find.
void World::PrebuildMeshShapes(const std::vector<Body*>& bodies) {
    // Below this, the threads cost more than they save.
    constexpr size_t kParallelTriangles = 4000;
    struct Pending {
        uint64_t id;
        Ref<Mesh> ref;
        const Mesh* mesh;
        std::shared_ptr<MeshShape> built;
    };
    std::vector<Pending> pending;
    size_t triangles = 0;
    for (const Body* b : bodies) {
        if (b->kind != ShapeKind::Mesh) continue;
        const Ref<Mesh>& ref = static_cast<const MeshCollider*>(b->collider)->sharedMesh();
        const Mesh* mesh = ref.Get();
        if (!mesh) continue;
        const uint64_t id = (static_cast<uint64_t>(ref.slot()) << 32) | ref.generation();
        if (auto it = meshCache_.find(id); it != meshCache_.end())
            if (auto cached = it->second.lock(); cached && cached->meshVersion == mesh->version()) continue;
        // Bodies that share a mesh need one tree between them, so an id is queued once.
        if (std::any_of(pending.begin(), pending.end(), [id](const Pending& p) { return p.id == id; }))
            continue;
        // A faulty mesh is left to MeshShapeFor, which reports it on this thread.
        const auto& tris = mesh->triangles();
        const size_t vertexCount = mesh->vertices().size();
        if (tris.size() < 3 || vertexCount == 0 ||
            std::any_of(tris.begin(), tris.end(), [vertexCount](uint32_t i) { return i >= vertexCount; }))
            continue;
        pending.push_back({id, ref, mesh, nullptr});
        triangles += tris.size() / 3;
    }
    if (pending.size() < 2 || triangles < kParallelTriangles) return;

    // The meshes are only read, and only while this thread waits; each tree is built by one worker.
    std::atomic<size_t> next{0};
    // The shared counter hands out each index once, so no two threads write the same `built`.
    // `pending` must not grow or shrink until the threads are joined.
    const auto work = [&] {
        for (size_t i = next++; i < pending.size(); i = next++)
            pending[i].built = BuildMeshShape(*pending[i].mesh);
    };
#ifdef __EMSCRIPTEN__
    const size_t helpers = 0;  // the browser build has no threads: this thread builds them all
#else
    // The calling thread counts as one of at most four workers: 6 meshes on 8 cores give 3
    // helpers. hardware_concurrency may report 0, and without the max the subtraction would wrap
    // around.
    const size_t helpers =
        std::min<size_t>({pending.size(), 4, std::max(1u, std::thread::hardware_concurrency())}) - 1;
#endif
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();

    for (Pending& p : pending) {
        if (!p.built) continue;
        p.built->meshSlot = p.ref.slot();
        p.built->meshGeneration = p.ref.generation();
        p.built->meshVersion = p.mesh->version();
        meshCache_[p.id] = p.built;
        // The cache entry alone would let the tree expire at once; prebuilt_ owns it until Sync
        // has handed it to the bodies.
        prebuilt_.push_back(std::move(p.built));
    }
}

// Replaces the body's Bullet shape with one made from `key` and the scale `s`. An attached rigid
// body leaves the world and is parked on its empty shape; SyncBody then resets its applied mass so
// that it takes the new shape.
void World::RebuildShape(Body& b, const ShapeKey& key, const Vec3& s) {
    // Nothing in the world may refer to the old shape while it is replaced.
    if (b.objectInWorld) world_->removeCollisionObject(&b.object);
    b.objectInWorld = false;
    if (b.attachedTo && b.attachedTo->body->isInWorld()) world_->removeRigidBody(b.attachedTo->body.get());
    if (b.attachedTo) b.attachedTo->body->setCollisionShape(&b.attachedTo->emptyShape);

    b.key = key;
    b.usable = true;
    switch (b.kind) {
        case ShapeKind::Box: {
            auto* c = static_cast<const BoxCollider*>(b.collider);
            // A mirrored object has negative scale, but Bullet needs positive half extents: size 2
            // at scale -3 gives 3.
            const Vec3 half =
                Vec3{std::fabs(c->size.x * s.x), std::fabs(c->size.y * s.y), std::fabs(c->size.z * s.z)} *
                0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            FitMargin(*box, std::min({half.x, half.y, half.z}) * 2.0f);
            b.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            auto* c = static_cast<const SphereCollider*>(b.collider);
            // A sphere cannot be squashed, so the largest scale axis decides: radius 0.5 at scale
            // (1, 2, 3) becomes 1.5.
            b.shape = std::make_unique<btSphereShape>(std::fabs(c->radius) *
                                                      std::max(MaxAbs(s.x, s.y), std::fabs(s.z)));
            break;
        }
        case ShapeKind::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(b.collider);
            const int dir = std::clamp(c->direction, 0, 2);
            // Only the two axes across the capsule widen it: for direction 1 these are indices 2
            // and 0.
            const float r = std::fabs(c->radius) * MaxAbs(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            // The collider's height includes both caps, while Bullet wants only the part between
            // them: height 2 with radius 0.5 leaves 1. A capsule shorter than its two caps becomes
            // a sphere.
            const float h = std::max(0.0f, std::fabs(c->height * s[dir]) - 2.0f * r);
            if (dir == 0)
                b.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (dir == 1)
                b.shape = std::make_unique<btCapsuleShape>(r, h);
            else
                b.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            break;
        }
        case ShapeKind::Mesh: {
            auto* c = static_cast<const MeshCollider*>(b.collider);
            // The scaled wrapper points into the tree held by `mesh`, so it must go before the
            // assignment below can free that tree.
            b.shape.reset();
            b.mesh = MeshShapeFor(c->sharedMesh());
            // Without a tree the body stays registered but unusable, and PlaceObject keeps it out
            // of the world.
            if (!b.mesh) {
                b.usable = false;
                break;
            }
            b.shape = std::make_unique<btScaledBvhTriangleMeshShape>(b.mesh->shape.get(), ToBt(s));
            break;
        }
    }
    if (b.shape) b.object.setCollisionShape(b.shape.get());
}

}  // namespace Engine::PhysicsDetail
