// The renderer's part of scene preparation (engine/core/scene_preparation.h): the meshes and textures of a
// prepared scene go to the GPU, and each shader set-up that has not drawn in this GL context yet draws
// once into a small target. On a software rasteriser the first draw of a set-up compiles it (tens of
// milliseconds each); done here, one per work item, the scene's first frame finds them all compiled.
//
// A set-up is what the compiled code depends on: the shader, its blending and culling, and for each
// texture it samples the filter, the wrapping and whether the sizes are powers of two.
#include <string>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_preparation.h"
#include "engine/gpu/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_buffers.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

void AddTextures(const PropertySet* set, std::string& key, std::vector<Texture*>& textures) {
    if (!set) return;
    for (const PropertySet::Entry& e : set->entries()) {
        if (e.kind != PropertySet::Kind::Texture) continue;
        Texture* t = e.texture.Get();
        key += ";" + std::to_string(e.id) + ":";
        if (!t) continue;
        textures.push_back(t);
        key += std::to_string(static_cast<int>(t->filterMode)) +
               std::to_string(static_cast<int>(t->wrapMode)) +
               (PowerOfTwo(t->width()) && PowerOfTwo(t->height()) ? "p" : "n");
    }
}

// The set-ups a renderer draws with, one key per material slot.
std::string SetupKey(const Renderer& r, std::vector<Texture*>& textures) {
    std::string key = r.isSorted2D() ? "2d" : "3d";
    const size_t slots = std::max<size_t>(1, r.sharedMaterials.size());
    for (size_t s = 0; s < slots; ++s) {
        const Material* m = s < r.sharedMaterials.size() ? r.sharedMaterials[s].Get() : nullptr;
        const Shader* shader = m ? m->resolvedShader() : nullptr;
        key += "|" + std::to_string(reinterpret_cast<uintptr_t>(shader));
        if (m) AddTextures(&m->values(), key, textures);
        AddTextures(r.propertyOverrides(static_cast<int>(s)), key, textures);
    }
    return key;
}

// Set-ups drawn in the current GL context by this runtime (keys hold shader addresses).
std::unordered_set<std::string> gWarmed;
uint64_t gWarmedGeneration = 0;

std::unordered_set<std::string>& Warmed() {
    if (gWarmedGeneration != GlContext::Generation()) {
        gWarmed.clear();
        gWarmedGeneration = GlContext::Generation();
    }
    return gWarmed;
}

void AddWork(const std::vector<GameObject*>& roots, std::vector<std::function<void()>>& work) {
    if (!GlContext::IsCurrent()) return;
    std::unordered_set<const Object*> seen;
    std::unordered_set<std::string> keys;
    std::vector<std::function<void()>> draws;
    for (GameObject* root : roots)
        for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
            if (Mesh* mesh = r->drawnMesh(); mesh && seen.insert(mesh).second)
                work.push_back([m = Ref<Mesh>(mesh)] {
                    if (Mesh* live = m.Get(); live && GlContext::IsCurrent()) MeshBuffers(*live);
                });
            std::vector<Texture*> textures;
            std::string key = SetupKey(*r, textures);
            for (Texture* t : textures)
                if (seen.insert(t).second)
                    work.push_back([t = Ref<Texture>(t)] {
                        if (Texture* live = t.Get()) live->NativeHandle();
                    });
            if (Warmed().count(key) || !keys.insert(key).second) continue;
            draws.push_back([r = Ref<Renderer>(r), key] {
                Renderer* live = r.Get();
                if (!live || !GlContext::IsCurrent()) return;
                RenderSystem::WarmDraw(*live);
                Warmed().insert(key);
            });
        }
    for (auto& d : draws) work.push_back(std::move(d));
}

[[maybe_unused]] const bool kWarmer = [] {
    ScenePreparation::RegisterWarmer(AddWork);
    Runtime::RegisterLifetimeHooks({}, [] { gWarmed.clear(); });
    return true;
}();

}  // namespace

}  // namespace Engine
