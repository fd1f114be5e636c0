// A glTF model as a template: one object per node (name, mirrored transform, its own mesh and the
// materials its glTF materials are named after), and a scene that places it and changes its parts through
// "overrides", with a designer's mistakes reported by file, object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/platform/files.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/isolated_assets.h"

using namespace Engine;

namespace {

// The buffer holds one triangle (0,0,0) (1,0,0) (0,1,0) with normals, uvs and indices.
const std::string kBuffer =
    R"("buffers": [{"byteLength": 102, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAgD8AAIA/AACAPwAAAAAAAAAAAAABAAIA"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
                {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
// Left open on purpose: whoever uses it appends the material and the closing brace. The numbers
// index the accessors in kBuffer: 0 positions, 1 normals, 2 uvs, 3 indices.
const std::string kPrim = R"({"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, )";

// Pose -> Body (moved, turned a quarter about +Y, doubled), Pose -> Tail (two primitives, two materials).
std::string Toy(const std::string& bodyExtra = "", const std::string& tailMaterial = "1") {
    // `bodyExtra` is pasted straight after Body's scale, so it must be empty or begin with a
    // comma. `tailMaterial` is the index, as text, for Tail's second primitive: "1" is
    // models/Skin, "2" the material without a name. In the rotation, 0.7071068 is both the sine
    // and cosine of 45 degrees, half of the quarter turn.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Pose", "children": [1, 2]},
            {"name": "Body", "mesh": 0, "translation": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068],
             "scale": [2, 2, 2])" +
           bodyExtra + R"(},
            {"name": "Tail", "mesh": 1, "translation": [0, 1, 0]}],
  "materials": [{"name": "Colouring"}, {"name": "models/Skin"}, {}],
  "meshes": [{"primitives": [)" +
           kPrim + R"("material": 0}]},
             {"primitives": [)" +
           kPrim + R"("material": 0}, )" + kPrim + R"("material": )" + tailMaterial + R"(}]}],
  )" + kBuffer +
           "}";
}

// Gives each test the toy model and a material file for each of its named materials. Tests add
// faulty models with Put and collect the resulting message with SceneError.
class GltfTemplate : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A glTF material's name is a path below materials/: "Colouring" leads to this file and
        // "models/Skin" to the next. The third material has no name and so no file.
        Put("materials/Colouring.json", R"({"type": "Material"})");
        Put("materials/models/Skin.json", R"({"type": "Material"})");
        Put("models/toy.gltf", Toy());
    }
    void Put(const std::string& rel, const std::string& text) {
        const auto path = std::filesystem::path(Application::AssetsPath()) / rel;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteAllTextAtomic(path, text));
    }
    // The error a scene text fails with, or "" when it loads.
    static std::string SceneError(const std::string& text) {
        // A scene that does load is discarded at once, so its objects don't linger into the next
        // case. The path passed in is the name that errors in this text are reported under. Only
        // LoadError is turned into a result; any other exception fails the test.
        try {
            SceneBuilder::Discard(SceneManager::BuildSceneText(text, "scenes/Test.json"));
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
    IsolatedAssets assets;
};

// Looks at direct children only and returns the first match, or nullptr. `go` must not be null, so
// nested calls rely on the outer object being there.
GameObject* Child(GameObject* go, const std::string& name) {
    for (Transform* t : go->transform()->children())
        if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

TEST_F(GltfTemplate, EachNodeBecomesANamedObjectWithItsTransformMeshAndMaterials) {
    GameObject* toy = Resources::LoadTemplate("models/toy.gltf");
    ASSERT_NE(toy, nullptr) << log.Lines().size();
    // The root is named after the file, and the scene's only node, Pose, hangs below it instead of
    // taking its place.
    EXPECT_EQ(toy->name(), "toy");
    GameObject* pose = Child(toy, "Pose");
    ASSERT_NE(pose, nullptr);
    GameObject* body = Child(pose, "Body");
    GameObject* tail = Child(pose, "Tail");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(tail, nullptr);
    // A node without a mesh still becomes an object, but gets no MeshFilter.
    EXPECT_EQ(pose->GetComponent<MeshFilter>(), nullptr);

    // Mirrored in x like the baked mesh: the position's x flips, and glTF's +X (our -X) turned a quarter
    // about +Y points along -Z in both.
    const Transform* bt = body->transform();
    EXPECT_NEAR(bt->localPosition().x, -1.0f, 1e-5f);
    EXPECT_NEAR(bt->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(bt->localPosition().z, 3.0f, 1e-5f);
    // The turn is checked by what it does to a vector because a quaternion and its negative stand
    // for the same rotation, so comparing components could fail for a correct result.
    const Vec3 turned = bt->localRotation() * Vec3{-1, 0, 0};
    EXPECT_NEAR(turned.z, -1.0f, 1e-4f);
    EXPECT_NEAR(bt->localScale().y, 2.0f, 1e-5f);

    // The node's mesh alone, in its own space (the transform is not baked in).
    Mesh* mesh = body->GetComponent<MeshFilter>()->sharedMesh.Get();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 3);
    // Vertex 1 is (1,0,0) in the buffer and (-1,0,0) once mirrored. With Body's transform baked in
    // it would be doubled and turned to (0,0,-2), moved to (1,2,1) and mirrored to (-1,2,1). The x
    // is -1 either way, so the z of 0 is what tells them apart.
    EXPECT_NEAR(mesh->vertices()[1].x, -1.0f, 1e-6f);
    EXPECT_NEAR(mesh->vertices()[1].z, 0.0f, 1e-6f);

    auto* tailRenderer = tail->GetComponent<MeshRenderer>();
    ASSERT_NE(tailRenderer, nullptr);
    // Tail's primitives give one material slot and one submesh each, in file order, within a
    // single mesh. The slots are compared by pointer, so they have to refer to the very asset
    // LoadAsset returns, not a copy.
    ASSERT_EQ(tailRenderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(tailRenderer->sharedMaterials[0].Get(), Resources::LoadAsset("materials/Colouring"));
    EXPECT_EQ(tailRenderer->sharedMaterials[1].Get(), Resources::LoadAsset("materials/models/Skin"));
    EXPECT_EQ(tail->GetComponent<MeshFilter>()->sharedMesh->subMeshes().size(), 2u);
}

TEST_F(GltfTemplate, ASceneChangesTheModelsPartsThroughOverridesAndTheTemplateStaysAsItWas) {
    // The same model is placed twice and only the first placement has overrides. The second, built
    // afterwards, would show any change that leaked into the template.
    const std::string scene = R"({"objects": [
        {"template": "models/toy.gltf", "name": "Toy", "position": [5, 0, 0],
         "overrides": [{"path": "Pose/Tail", "tag": "NonFill", "id": "tail",
                        "components": [{"type": "BoxCollider", "size": [3, 3, 3]}]},
                       {"path": "Pose", "position": [0, 1, 0]}]},
        {"template": "models/toy.gltf", "name": "Plain"}]})";
    // Roots come back in the order of "objects": Toy first, then Plain.
    std::vector<GameObject*> roots = SceneManager::BuildSceneText(scene, "scenes/Test.json");
    ASSERT_EQ(roots.size(), 2u);
    GameObject* tail = Child(Child(roots[0], "Pose"), "Tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->tag(), "NonFill");
    ASSERT_NE(tail->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(tail->GetComponent<MeshRenderer>(), nullptr);  // the template's components stay
    // The Pose node has no translation of its own, so this 1 can only come from the override.
    EXPECT_NEAR(Child(roots[0], "Pose")->transform()->localPosition().y, 1.0f, 1e-6f);
    EXPECT_NEAR(roots[0]->transform()->localPosition().x, 5.0f, 1e-6f);
    GameObject* plainTail = Child(Child(roots[1], "Pose"), "Tail");
    EXPECT_EQ(plainTail->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(plainTail->tag(), "NonFill");
    SceneBuilder::Discard(roots);
}

TEST_F(GltfTemplate, MistakesAreReportedWithTheFileObjectAndField) {
    // Adds an identity matrix to Body, which is node 1. It is refused even though it would change
    // nothing.
    Put("models/matrix.gltf", Toy(R"(, "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1])"));
    // Index 2 points Tail's second primitive at the material without a name, hence the expected
    // meshes[1].primitives[1].
    Put("models/unnamed.gltf", Toy("", "2"));
    // Swaps the empty material, found by its closing "{}]", for one named "Nope" that has no file.
    // Both calls to Toy build the same text, so the position found in one is valid in the other.
    Put("models/nomaterial.gltf", Toy("", "2").replace(Toy("", "2").find("{}]"), 3, R"({"name": "Nope"}])"));
    // `scene` is a single entry, wrapped into an "objects" list below. Most faults are reported
    // against the scene, even a bad matrix in the model; the missing material file is the one
    // reported against the model itself.
    const struct {
        const char* scene;
        const char* file;  // the file at fault
        const char* expected;
    } cases[] = {
        {R"({"template": "models/toy.gltf", "overrides": [{"path": "Pose/Tial"}]})", "scenes/Test.json",
         R"("overrides[0].path": the template makes no object "Pose/Tial")"},
        {R"({"template": "models/toy.gltf", "overrides": [{"components": []}]})", "scenes/Test.json",
         "overrides[0].path"},
        {R"({"template": "models/toy.gltf", "overrides": [{"path": "Pose", "name": "X"}]})",
         "scenes/Test.json", "overrides[0].name"},
        {R"({"name": "Lone", "overrides": [{"path": "Pose"}]})", "scenes/Test.json", "this entry names none"},
        {R"({"template": "models/matrix.gltf"})", "scenes/Test.json", "nodes[1].matrix"},
        {R"({"template": "models/unnamed.gltf"})", "scenes/Test.json", "meshes[1].primitives[1].material"},
        {R"({"template": "models/nomaterial.gltf"})", "models/nomaterial.gltf", "materials/Nope"},
        {R"({"template": "models/none.gltf"})", "scenes/Test.json", "models/none.gltf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string error = SceneError(std::string(R"({"objects": [)") + c.scene + "]}");
        // rfind with position 0 matches only at the very start, so the message has to begin with
        // the file name. An empty message, from a scene that loaded, fails here too.
        EXPECT_EQ(error.rfind(c.file, 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The object at fault is named.
    EXPECT_NE(SceneError(R"({"objects": [{"template": "models/toy.gltf", "name": "Toy", "overrides": [
                  {"path": "Pose/Tail", "components": [{"type": "BoxCollider", "size": "big"}]}]}]})")
                  .find("Toy/Pose/Tail"),
              std::string::npos);
}

}  // namespace
