// Renderers: what a scene object looks like.
//
//   go->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere();
//   auto* r = go->AddComponent<MeshRenderer>();
//   r->sharedMaterials = {Resources::CreateInMemory<Material>()};
//
// A renderer draws sub-mesh i with material slot i (the last material serves any further sub-meshes).
// Property blocks are per material slot: GetPropertyBlock replaces the block's contents with the
// renderer's current overrides for that slot; SetPropertyBlock replaces the overrides with the block's.
// materials() gives the renderer its own copies of its shared materials the first time it is called;
// the copies are freed with the renderer.
// Only enabled renderers on active objects whose layer is in a camera's culling mask are drawn.
// Sprite renderers (and other 2D renderers) draw after the 3D ones, by sorting layer, then sorting order,
// then from far to near.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine {

class Renderer : public Component {
    ENGINE_OBJECT(Renderer, Component)
public:
    std::vector<Ref<Material>> sharedMaterials;
    int sortingLayerID = 0;  // the layer's order value; lower draws first
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sharedMaterials", sharedMaterials);
        v("sortingLayerID", sortingLayerID);
        v("sortingOrder", sortingOrder);
    }

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    // Per-renderer copies of the shared materials, made on first call.
    std::vector<Material*> materials();
    Material* material() {
        auto m = materials();
        return m.empty() ? nullptr : m[0];
    }

    void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex = 0) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex = 0);
    bool HasPropertyBlock(int materialIndex = 0) const;
    // The overrides of a slot, or nullptr.
    const PropertySet* propertyOverrides(int materialIndex) const;

    // World-space bounds of what it draws (empty at the object's position when nothing).
    virtual Bounds bounds() const;
    // The mesh it draws, if any.
    virtual Mesh* drawnMesh() const { return nullptr; }
    // 2D renderers sort by layer and order and draw after the 3D pass.
    virtual bool isSorted2D() const { return false; }

protected:
    void OnCreate() override { SetWantsUpdates(false); }

private:
    std::vector<PropertySet> blocks_;
    std::vector<Ref<Material>> instances_;
    bool instanced_ = false;
};

class MeshFilter : public Component {
    ENGINE_OBJECT(MeshFilter, Component)
public:
    Ref<Mesh> sharedMesh;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sharedMesh", sharedMesh);
    }

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class MeshRenderer : public Renderer {
    ENGINE_OBJECT(MeshRenderer, Renderer)
public:
    Mesh* drawnMesh() const override;
};

// Draws its shared mesh as a static mesh (no bone deformation).
class SkinnedMeshRenderer : public Renderer {
    ENGINE_OBJECT(SkinnedMeshRenderer, Renderer)
public:
    Ref<Mesh> sharedMesh;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sharedMesh", sharedMesh);
    }
    Mesh* drawnMesh() const override { return sharedMesh.Get(); }
};

// A textured quad in the object's XY plane, sized by the sprite (pixels / pixelsPerUnit), tinted.
class SpriteRenderer : public Renderer {
    ENGINE_OBJECT(SpriteRenderer, Renderer)
public:
    Ref<Sprite> sprite;
    Rgba color = Rgba::White;
    bool flipX = false;
    bool flipY = false;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
    }
    bool isSorted2D() const override { return true; }
    Bounds bounds() const override;
};

}  // namespace Engine
