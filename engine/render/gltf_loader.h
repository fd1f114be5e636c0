// glTF 2.0 static meshes (".gltf" with its buffers, or ".glb"), loaded through Resources:
//
//   Mesh* tree = dynamic_cast<Mesh*>(Resources::LoadAsset("models/tree.glb"));
//
// As a mesh, every mesh instance of the default scene is baked, with its node transform, into one Mesh; each
// glTF primitive becomes a sub-mesh (material slot) in file order. Coordinates convert from glTF's
// right-handed space (X mirrored; the model's front still faces +Z) and texture coordinates from its top-left
// origin. Only triangle primitives are read; skins, morph targets and animations are ignored. Images embedded
// in the file are not decoded (textures are separate assets).
//
// As a template (a scene entry's "template": "models/cow.glb", or Resources::LoadTemplate), the default
// scene becomes one object per node, named as the node is (the root as the file), with the node's
// translation, rotation and scale and, for a node with a mesh, a MeshFilter with that node's mesh alone
// (in its own space) and a MeshRenderer whose materials are the assets the glTF materials are named after
// ("Colouring" is materials/Colouring, "models/Skin" materials/models/Skin). A scene places the model and
// changes its parts through "overrides" (scene.h). Matrix transforms are refused there.
//
// The file is untrusted data. Buffers and images are read only from data embedded in the file or from files
// beside it (a plain file name as the URI, no folders, nothing absolute, no link out of the folder). The node
// graph must be a tree: a node that is its own ancestor, or a walk that visits more nodes than the file
// holds, is refused. Files (DataFileLimit::kMesh, the file and each buffer), vertex and index counts have
// hard limits. A file that is not JSON (or, named ".glb", not a sound binary glTF), a buffer holding fewer
// bytes than its byteLength and an index beyond its primitive's vertices are refused. Errors name glTF
// fields ("nodes[2].children"), never a machine path; Resources prefixes the asset path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/mesh.h"

namespace Engine {

class GameObject;

constexpr size_t kMaxGltfVertices = size_t{1} << 24;
constexpr size_t kMaxGltfIndices = size_t{1} << 26;

// nullptr with the reason in `error`.
std::unique_ptr<Mesh> LoadGltfMesh(const std::string& fullPath, std::string& error);
// The same from the file's bytes (".glb" when they start with its magic); sibling files come from `folder`.
std::unique_ptr<Mesh> LoadGltfMeshFromBytes(std::span<const uint8_t> bytes,
                                            const std::filesystem::path& folder, std::string& error);

// The template of the file at `fullPath` (Resources' template loader for ".gltf" and ".glb"); nullptr with
// the reason in `error`, or a LoadError for a material that is not there.
GameObject* LoadGltfTemplate(const std::string& fullPath, const std::string& assetPath, std::string& error);

}  // namespace Engine
