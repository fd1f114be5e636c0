/*
 * Keeps one GPU copy per mesh in a process-wide cache keyed by instance ID and hands out pointers
 * into it. MeshBuffers rebuilds an entry that is new, belongs to another GL context generation or
 * has an outdated version; SweepMeshBuffers drops entries whose mesh is gone, and a hook empties
 * the cache before the context closes.
 */
#include "engine/render/mesh_buffers.h"

#include <unordered_map>
#include <vector>

#include "engine/gpu/gl_context.h"
#include "engine/render/mesh.h"

namespace Engine {

namespace {

struct CachedMesh {
    Ref<Mesh> mesh;
    GpuMeshBuffers gpu;
    uint64_t version = 0;
};

std::unordered_map<uint32_t, CachedMesh>& Cache() {
    static std::unordered_map<uint32_t, CachedMesh> cache;
    // The static initialiser registers the hook once, on the first call, so the buffers are freed
    // while their context still exists.
    static const bool kHooked = [] {
        GlContext::OnBeforeClose([] {
            for (auto& [id, m] : cache) GpuDevice::FreeMesh(m.gpu);
            cache.clear();
        });
        return true;
    }();
    (void)kHooked;
    return cache;
}

}  // namespace

const GpuMeshBuffers* MeshBuffers(const Mesh& mesh) {
    if (mesh.vertexCount() == 0 || mesh.triangles().empty()) return nullptr;
    CachedMesh& entry = Cache()[mesh.GetInstanceID()];
    // A mesh at version 5 whose entry was built at 4 is uploaded again, as is one built under an
    // earlier context.
    if (entry.gpu.vao && entry.gpu.generation == GlContext::Generation() && entry.version == mesh.version())
        return &entry.gpu;
    entry.mesh = const_cast<Mesh*>(&mesh);
    const size_t n = mesh.vertices().size();
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<GpuVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = verts[i];
        v.position[0] = pos[i].x, v.position[1] = pos[i].y, v.position[2] = pos[i].z;
        // Normals, texture coordinates and colours may be shorter than the positions; the gaps get
        // a normal along -Z, (0, 0) and white.
        const Vec3 nn = i < nrm.size() ? nrm[i] : Vec3{0, 0, -1};
        v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        const Vec2 t = i < uv.size() ? uv[i] : Vec2{0, 0};
        v.uv[0] = t.x, v.uv[1] = t.y;
        const Rgba8 c8 = (i < col.size() ? col[i] : Rgba::White).ToRgba8();
        v.color[0] = c8.r, v.color[1] = c8.g, v.color[2] = c8.b, v.color[3] = c8.a;
    }
    // Indices past the vertex list would read outside the buffer on some drivers: clamp them to 0.
    std::vector<uint32_t> idx = mesh.triangles();
    for (uint32_t& i : idx)
        if (i >= n) i = 0;
    GpuDevice::UploadMesh(entry.gpu, verts, idx, false);
    entry.version = mesh.version();
    return &entry.gpu;
}

void SweepMeshBuffers() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.mesh) {
            GpuDevice::FreeMesh(it->second.gpu);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
