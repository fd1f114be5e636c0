/*
 * Checks the geometry of built-in and loaded meshes, with rendered pixels as proof that culling
 * agrees with it. One convention ties the tests together: the cross product of a triangle's edges
 * points the same way as its normals, which is clockwise seen from the front. Primitives are
 * tested against it directly, a cube and a reversed quad through the camera, and a glTF triangle
 * after the loader has converted it to the engine's axes.
 */
#include <filesystem>

#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/gltf_loader.h"
#include "tests/engine/render/render_fixture.h"

using namespace Engine;

namespace {

class MeshTest : public RenderTest {};

// Every primitive: normals unit length, faces wound clockwise seen from outside, uvs in the unit square.
TEST_F(MeshTest, PrimitivesHaveOutwardClockwiseFacesNormalsAndUVs) {
    // The list is written by hand, so a new primitive type is tested only once it is added here.
    const PrimitiveType all[] = {PrimitiveType::Cube,    PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                 PrimitiveType::Capsule, PrimitiveType::Cone,   PrimitiveType::Plane,
                                 PrimitiveType::Quad,    PrimitiveType::Torus};
    for (PrimitiveType type : all) {
        Mesh* m = Primitives::Get(type);
        SCOPED_TRACE(m->name());
        ASSERT_GT(m->triangleCount(), 0);
        // These sizes are fatal checks because the loops below use one index for vertices, normals
        // and uvs.
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        ASSERT_EQ(m->uv().size(), m->vertices().size());
        for (size_t i = 0; i < m->vertices().size(); ++i) {
            EXPECT_NEAR(m->normals()[i].Length(), 1.0f, 1e-4f);
            EXPECT_GE(m->uv()[i].x, -1e-6f);
            EXPECT_LE(m->uv()[i].x, 1 + 1e-6f);
            EXPECT_GE(m->uv()[i].y, -1e-6f);
            EXPECT_LE(m->uv()[i].y, 1 + 1e-6f);
        }
        int wrong = 0;
        const auto& t = m->triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vec3 a = m->vertices()[t[i]], b = m->vertices()[t[i + 1]], c = m->vertices()[t[i + 2]];
            // For a = (0,0,0), b = (0,1,0), c = (1,0,0) this gives (0,0,-1), towards a camera that
            // looks along +Z and sees the three corners run clockwise.
            const Vec3 face = Vec3::Cross(b - a, c - a);
            // The length is twice the triangle's area. Near zero its direction is only rounding
            // noise, so such triangles are not judged.
            if (face.SqrLength() < 1e-12f) continue;  // pole slivers
            // Vertex normals on a curved surface lean away from the face, so their sum is
            // compared. Only the sign matters, which is why nothing is averaged.
            if (Vec3::Dot(face, m->normals()[t[i]] + m->normals()[t[i + 1]] + m->normals()[t[i + 2]]) <= 0)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_NEAR(Primitives::Sphere()->bounds().extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(Primitives::Cylinder()->bounds().extents.y, 1.0f, 1e-4f);
}

TEST_F(MeshTest, LitCubeFacesTheCameraAndBackFacesAreCulled) {
    Camera* cam = MakeCamera();
    GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube);
    cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Rgba::Red);
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::Red);  // no light: flat colour
    // A quad turned away from the camera shows its back: culled.
    MeshRenderer* quad = MakeQuad("Unlit", -2.0f);
    // At z = -2 the quad stands between the camera at -5 and the cube, so it would cover the
    // centre pixel if its back were drawn.
    quad->transform()->SetEulerAngles({0, 180, 0});
    ExpectColorNear(PixelAtUV(*RenderToTexture(cam), 0.5f, 0.5f), Rgba::Red);
}

// A one-triangle glTF with an embedded buffer: positions, normals, uvs.
const char* kTriangle = R"({
  "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [1, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
  "buffers": [{"byteLength": 102, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAgD8AAIA/AACAPwAAAAAAAAAAAAABAAIA"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
                {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

// The node's translation is baked into the vertices before the mirroring, and v is turned into 1 -
// v. Mirroring alone would turn the face inside out, so the index order has to change as well.
TEST_F(MeshTest, GltfMeshLoadsMirroredWithFlippedUVsAndWinding) {
    const auto dir = std::filesystem::temp_directory_path() / "worbel_gltf_test";
    std::filesystem::create_directories(dir / "models");
    ASSERT_TRUE(WriteAllTextAtomic(dir / "models" / "tri.gltf", kTriangle));
    ASSERT_TRUE(WriteAllTextAtomic(dir / "models" / "broken.gltf", "{ not json"));
    Application::SetAssetsPath(dir.string());
    auto* mesh = dynamic_cast<Mesh*>(Resources::LoadAsset("models/tri.gltf"));
    auto* broken = Resources::LoadAsset("models/broken.gltf");
    // The path is reset and the folder deleted before the first assertion, so a fatal failure
    // leaves neither behind. The loaded mesh no longer needs its file.
    Application::SetAssetsPath("");
    std::filesystem::remove_all(dir);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(broken, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 3);
    // (0,0,0), (1,0,0), (0,1,0) moved by +1 in x, then mirrored in x.
    EXPECT_NEAR(mesh->vertices()[0].x, -1.0f, 1e-6f);
    // The file's x of 1 plus the node's 1 is 2, mirrored to -2. Mirroring before moving would give
    // 0.
    EXPECT_NEAR(mesh->vertices()[1].x, -2.0f, 1e-6f);
    EXPECT_NEAR(mesh->vertices()[2].y, 1.0f, 1e-6f);
    EXPECT_NEAR(mesh->uv()[0].y, 0.0f, 1e-6f);  // file v = 1 is our v = 0
    EXPECT_NEAR(mesh->uv()[2].y, 1.0f, 1e-6f);
    // The file's front (+Z normal) is still the front here: clockwise around the normal.
    const auto& t = mesh->triangles();
    // With the corners taken in the order 0, 1, 2 the edges are (-1,0,0) and (0,1,0), whose cross
    // product is (0,0,-1), against the +Z normal. Swapping two corners gives (0,0,1), which the
    // check below requires.
    const Vec3 face = Vec3::Cross(mesh->vertices()[t[1]] - mesh->vertices()[t[0]],
                                  mesh->vertices()[t[2]] - mesh->vertices()[t[0]]);
    EXPECT_GT(Vec3::Dot(face, mesh->normals()[0]), 0.0f);
    EXPECT_NEAR(mesh->normals()[0].z, 1.0f, 1e-6f);
}

}  // namespace
