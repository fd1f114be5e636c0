#include "engine/render/gltf_loader.h"

#include <nlohmann/json.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <cstring>

#include "engine/core/resources.h"
#include "engine/math/matrix.h"

namespace Engine {

namespace {

// Images are separate assets: embedded ones are skipped rather than decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// Reads accessor element i as up to 4 floats (normalised integers scaled to 0..1).
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, std::vector<float>& out, int& components) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return false;
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) return false;
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const auto& buf = model.buffers[static_cast<size_t>(view.buffer)].data;
    components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (components <= 0 || components > 4 || compSize <= 0) return false;
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * compSize);
    const size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count > 0 &&
        start + stride * (acc.count - 1) + static_cast<size_t>(components * compSize) > buf.size())
        return false;
    out.resize(acc.count * static_cast<size_t>(components));
    for (size_t i = 0; i < acc.count; ++i)
        for (int c = 0; c < components; ++c) {
            const unsigned char* p = buf.data() + start + stride * i + static_cast<size_t>(c * compSize);
            float v = 0.0f;
            switch (acc.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = acc.normalized ? *p / 255.0f : *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = acc.normalized ? s / 65535.0f : s;
                    break;
                }
                default:
                    return false;
            }
            out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
        }
    return true;
}

bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& out) {
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) return false;
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const auto& buf = model.buffers[static_cast<size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (size != 1 && size != 2 && size != 4) return false;
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
    const size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count > 0 && start + stride * (acc.count - 1) + static_cast<size_t>(size) > buf.size())
        return false;
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buf.data() + start + stride * i;
        uint32_t v = 0;
        if (size == 1)
            v = *p;
        else if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else
            std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

Mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    Vec3 t{0, 0, 0}, s{1, 1, 1};
    Quat q = Quat::Identity;
    if (n.translation.size() == 3)
        t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    if (n.rotation.size() == 4)
        q = Quat(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3]));
    return Mat4::TRS(t, q, s);
}

struct Baker {
    const tinygltf::Model& model;
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<Rgba> col;
    std::vector<uint32_t> idx;
    std::vector<Mesh::SubMesh> subs;
    bool anyColour = false;
    std::string error;

    void Node(int index, const Mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) return;
        const auto& node = model.nodes[static_cast<size_t>(index)];
        const Mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
            for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
                Primitive(prim, world);
        for (int child : node.children) Node(child, world, depth + 1);
    }

    void Primitive(const tinygltf::Primitive& prim, const Mat4& world) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return;
        std::vector<float> p, nn, t, c;
        int pc = 0, nc = 0, tc = 0, cc = 0;
        if (!ReadFloats(model, pos->second, p, pc) || pc != 3) {
            error = "unreadable POSITION data";
            return;
        }
        const size_t count = p.size() / 3;
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
            ReadFloats(model, it->second, nn, nc);
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
            ReadFloats(model, it->second, t, tc);
        if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end())
            ReadFloats(model, it->second, c, cc);
        Mat4 normalMat;
        if (!world.TryInverse(normalMat)) normalMat = Mat4::Identity;
        normalMat = normalMat.Transposed();
        const uint32_t base = static_cast<uint32_t>(v.size());
        for (size_t i = 0; i < count; ++i) {
            Vec3 wp = world.MultiplyPoint3x4({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
            v.push_back({-wp.x, wp.y, wp.z});  // mirror X: right-handed file to left-handed engine
            Vec3 wn{0, 1, 0};
            if (nc == 3 && nn.size() >= (i + 1) * 3)
                wn = normalMat.MultiplyVector({nn[i * 3], nn[i * 3 + 1], nn[i * 3 + 2]}).Normalized();
            n.push_back({-wn.x, wn.y, wn.z});
            if (tc == 2 && t.size() >= (i + 1) * 2)
                uv.push_back({t[i * 2], 1.0f - t[i * 2 + 1]});
            else
                uv.push_back({0, 0});
            if ((cc == 3 || cc == 4) && c.size() >= (i + 1) * static_cast<size_t>(cc)) {
                anyColour = true;
                const size_t k = i * static_cast<size_t>(cc);
                col.push_back({c[k], c[k + 1], c[k + 2], cc == 4 ? c[k + 3] : 1.0f});
            } else {
                col.push_back(Rgba::White);
            }
        }
        std::vector<uint32_t> local;
        if (prim.indices >= 0 && prim.indices < static_cast<int>(model.accessors.size())) {
            if (!ReadIndices(model, prim.indices, local)) {
                error = "unreadable index data";
                return;
            }
        } else {
            for (uint32_t i = 0; i < count; ++i) local.push_back(i);
        }
        Mesh::SubMesh sm{static_cast<uint32_t>(idx.size()), 0};
        // The file's fronts wind counter-clockwise; after the mirror they must wind clockwise, as the
        // engine's do, so each triangle's order is reversed.
        for (size_t i = 0; i + 2 < local.size(); i += 3) {
            if (local[i] >= count || local[i + 1] >= count || local[i + 2] >= count) continue;
            idx.insert(idx.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
        }
        sm.indexCount = static_cast<uint32_t>(idx.size()) - sm.firstIndex;
        subs.push_back(sm);
    }
};

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& fullPath, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    const bool binary = fullPath.size() > 4 && fullPath.compare(fullPath.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, fullPath)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, fullPath);
    if (!ok) {
        error = err.empty() ? "not a readable glTF file" : err;
        return nullptr;
    }
    Baker b{model, {}, {}, {}, {}, {}, {}, false, {}};
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int root : model.scenes[static_cast<size_t>(scene)].nodes) b.Node(root, Mat4::Identity, 0);
    } else {
        for (size_t i = 0; i < model.nodes.size(); ++i) b.Node(static_cast<int>(i), Mat4::Identity, 64);
    }
    if (!b.error.empty()) {
        error = b.error;
        return nullptr;
    }
    if (b.v.empty()) {
        error = "the file holds no triangle mesh";
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(b.v));
    mesh->SetNormals(std::move(b.n));
    mesh->SetUV(std::move(b.uv));
    if (b.anyColour) mesh->SetColors(std::move(b.col));
    mesh->SetTriangles(std::move(b.idx));
    mesh->SetSubMeshes(std::move(b.subs));
    mesh->RecalculateBounds();
    return mesh;
}

namespace {
[[maybe_unused]] const bool kLoaders = [] {
    Resources::RegisterLoader("gltf",
                              [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                  return LoadGltfMesh(path, error);
                              });
    Resources::RegisterLoader("glb",
                              [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                  return LoadGltfMesh(path, error);
                              });
    return true;
}();
}  // namespace

}  // namespace Engine
