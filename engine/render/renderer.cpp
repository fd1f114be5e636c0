/*
 * Keeps the materials and property overrides of scene renderers and works out their world-space
 * bounds. Overrides sit in a vector indexed by material slot, which grows when a block is set;
 * reading a slot past its end finds none. For bounds, a mesh or sprite gives a local box that
 * TransformBounds turns into a world box, and the virtual drawnMesh() tells Renderer::bounds()
 * which mesh to measure.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace Engine {

ENGINE_REGISTER(Renderer) {
    type.Tracked();
}
ENGINE_REGISTER(MeshFilter) {}
ENGINE_REGISTER(MeshRenderer) {}
ENGINE_REGISTER(SkinnedMeshRenderer) {}
ENGINE_REGISTER(SpriteRenderer) {}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

void Renderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    sharedMaterials[0] = m;
    // Makes the next materials() call copy again, in every filled slot and not just the first.
    instanced_ = false;
}

// The copies replace the entries of sharedMaterials itself, so sharedMaterial() returns the
// renderer's own copy from then on. Empty slots stay null, which keeps result indices equal to
// slot numbers.
std::vector<Material*> Renderer::materials() {
    if (!instanced_) {
        instanced_ = true;
        for (auto& m : sharedMaterials)
            if (Material* src = m.Get()) m = Material::Instantiate(*src, this);
    }
    std::vector<Material*> out;
    for (auto& m : sharedMaterials) out.push_back(m.Get());
    return out;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
    // Cleared before the lookup, so a slot without overrides leaves the block empty instead of
    // holding its old values.
    block.Clear();
    const PropertySet* set = propertyOverrides(materialIndex);
    if (!set) return;
    for (const auto& e : set->entries()) {
        if (e.kind == PropertySet::Kind::Float)
            block.SetFloat(e.id, e.value.x);
        else if (e.kind == PropertySet::Kind::Vector)
            block.SetVector(e.id, e.value);
        else
            block.SetTexture(Shader::IDToProperty(e.id), e.texture.Get());
    }
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) return;
    const size_t i = static_cast<size_t>(materialIndex);
    // Setting slot 2 first makes three entries; 0 and 1 are empty sets, for which HasPropertyBlock
    // returns false.
    if (blocks_.size() <= i) blocks_.resize(i + 1);
    blocks_[i] = block.values();
}

bool Renderer::HasPropertyBlock(int materialIndex) const {
    const PropertySet* s = propertyOverrides(materialIndex);
    return s && !s->empty();
}

// The pointer leads into blocks_, so a SetPropertyBlock call that grows the vector invalidates it.
const PropertySet* Renderer::propertyOverrides(int materialIndex) const {
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= blocks_.size()) return nullptr;
    return &blocks_[static_cast<size_t>(materialIndex)];
}

namespace {
Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    Vec3 c = m.MultiplyPoint3x4(local.center);
    Vec3 e = local.extents;
    // Extents of a rotated box: the absolute matrix applied to the half-size.
    Vec3 we{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
            std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
            std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
    return Bounds(c, we);
}
}  // namespace

Bounds Renderer::bounds() const {
    Mesh* mesh = drawnMesh();
    if (!mesh || mesh->vertexCount() == 0) return Bounds(transform()->position(), Vec3::Zero);
    // A zero-size box at the origin is taken as not computed yet.
    if (mesh->bounds().extents == Vec3::Zero && mesh->bounds().center == Vec3::Zero)
        mesh->RecalculateBounds();
    return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
}

Mesh* MeshRenderer::drawnMesh() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.Get() : nullptr;
}

Bounds SpriteRenderer::bounds() const {
    Sprite* s = sprite.Get();
    if (!s) return Bounds(transform()->position(), Vec3::Zero);
    Rect r = s->textureRect();
    const float w = r.width / s->pixelsPerUnit, h = r.height / s->pixelsPerUnit;
    // A 100 x 50 pixel sprite at 100 pixels per unit measures 1 x 0.5; pivot (0, 0) puts its
    // centre at (0.5, 0.25), pivot (0.5, 0.5) at the object's origin.
    Bounds local(Vec3{(0.5f - s->pivot.x) * w, (0.5f - s->pivot.y) * h, 0.0f},
                 Vec3{w * 0.5f, h * 0.5f, 0.0f});
    return TransformBounds(local, transform()->localToWorldMatrix());
}

}  // namespace Engine
