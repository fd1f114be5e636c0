/*
 * Derives normals, bounds and interpolated texture coordinates from the mesh arrays. SetVertices
 * and SetTriangles leave normals and bounds as they were, so recalculate both after changing the
 * geometry.
 */
#include "engine/render/mesh.h"

#include "engine/core/reflect.h"

namespace Engine {

ENGINE_REGISTER(Mesh) {}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3{0, 0, 0});
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Clockwise front faces in a left-handed basis: (b - a) x (c - a) points out of the front.
        Vec3 n = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product isn't normalised yet: its length is twice the triangle's area, so
        // larger triangles weigh more in the shared normal.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) n = n.Normalized();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Seeded from a vertex, not zero, so the box of a mesh away from the origin doesn't stretch to
    // it.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

Vec2 Mesh::InterpolateUV(int triangle, const Vec3& bary) const {
    size_t base = static_cast<size_t>(triangle) * 3;
    // With 9 indices, triangle 2 starts at 6 and passes, while triangle 3 gives {0, 0}.
    if (triangle < 0 || base + 2 >= triangles_.size() || uv_.size() != vertices_.size()) return {0, 0};
    const Vec2& a = uv_[triangles_[base]];
    const Vec2& b = uv_[triangles_[base + 1]];
    const Vec2& c = uv_[triangles_[base + 2]];
    return a * bary.x + b * bary.y + c * bary.z;
}

}  // namespace Engine
