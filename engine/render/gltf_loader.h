// glTF 2.0 static meshes (".gltf" with its buffers, or ".glb"), loaded through Resources:
//
//   Mesh* tree = dynamic_cast<Mesh*>(Resources::LoadAsset("models/tree.glb"));
//
// Every mesh instance of the default scene is baked, with its node transform, into one Mesh; each glTF
// primitive becomes a sub-mesh (material slot) in file order. Coordinates convert from glTF's right-handed
// space (X mirrored; the model's front still faces +Z) and texture coordinates from its top-left origin.
// Only triangle primitives are read; skins, morph targets and animations are ignored. Images embedded in
// the file are not decoded (textures are separate assets).
#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace Engine {

// nullptr with the reason in `error`.
std::unique_ptr<Mesh> LoadGltfMesh(const std::string& fullPath, std::string& error);

}  // namespace Engine
