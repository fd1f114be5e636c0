// Mesh: triangle geometry shared by renderers and mesh colliders.
//
// Vertices carry a position, a normal, one texture coordinate and a colour; triangles index them, three
// indices a triangle. Front faces wind clockwise as seen from the front (left-handed convention). Sub-meshes
// split the index list per material slot. Any change bumps `version()`, so GPU buffers and collision trees
// know to rebuild.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace Engine {

class Mesh : public Object {
    ENGINE_OBJECT(Mesh, Object)
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Rgba>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    void SetVertices(std::vector<Vec3> v) { vertices_ = std::move(v), Touch(); }
    void SetNormals(std::vector<Vec3> n) { normals_ = std::move(n), Touch(); }
    void SetUV(std::vector<Vec2> uv) { uv_ = std::move(uv), Touch(); }
    void SetColors(std::vector<Rgba> c) { colors_ = std::move(c), Touch(); }
    // One sub-mesh covering every index.
    void SetTriangles(std::vector<uint32_t> t) {
        triangles_ = std::move(t);
        subMeshes_ = {SubMesh{0, static_cast<uint32_t>(triangles_.size())}};
        Touch();
    }
    void SetSubMeshes(std::vector<SubMesh> s) { subMeshes_ = std::move(s), Touch(); }

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Texture coordinate of a point in triangle `triangle`, from its barycentric coordinates.
    Vec2 InterpolateUV(int triangle, const Vec3& barycentric) const;

    uint64_t version() const { return version_; }

private:
    void Touch() { ++version_; }
    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec2> uv_;
    std::vector<Rgba> colors_;
    std::vector<uint32_t> triangles_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace Engine
