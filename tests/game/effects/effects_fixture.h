// Helpers for the scene-effect tests: objects built inactive so that designer fields can be set before
// the component's hooks run, and a renderer with a material of its own.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace EffectsTesting {

// An inactive object; activate it once the components are set up.
inline Engine::GameObject* Inactive(const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->SetActive(false);
    return go;
}

// A mesh renderer on `go` drawing one in-memory material, returned as the shared material.
inline Engine::Material* WithMaterial(Engine::GameObject* go) {
    auto* material = Engine::Resources::CreateInMemory<Engine::Material>();
    material->SetName("Shared");
    go->AddComponent<Engine::MeshRenderer>()->sharedMaterials = {material};
    return material;
}

}  // namespace EffectsTesting
