// MeshCollider: the exact triangles of a mesh, for picking the very point (and texture coordinate) touched.
//
// The triangle tree is built once when the collider gets its mesh (or when that mesh's geometry changes);
// moving, rotating or scaling the object keeps it. Mesh colliders are static or kinematic: a dynamic body
// on the same object moves as if it were kinematic. A collider without a mesh, or with an empty one, is
// in no query.
#pragma once

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace Engine {

class MeshCollider : public Collider {
    ENGINE_OBJECT(MeshCollider, Collider)
public:
    const Ref<Mesh>& sharedMesh() const { return sharedMesh_; }
    // Takes effect at the next query. Changes to the mesh's own geometry are picked up at the next step
    // or the next frame's first query.
    void SetSharedMesh(Ref<Mesh> mesh);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sharedMesh", sharedMesh_);
    }

private:
    Ref<Mesh> sharedMesh_;
};

}  // namespace Engine
