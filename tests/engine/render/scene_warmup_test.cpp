// A scene loaded asynchronously uploads and draws its shader set-ups once into a target of its own before
// it activates: the frames meanwhile show the old scene as it was, and the new one then draws exactly as
// the same scene loaded at once.
#include "engine/core/scene.h"
#include "engine/core/scene_preparation.h"
#include "tests/engine/render/render_fixture.h"

using namespace Engine;

namespace {

// An orthographic camera seeing [-1, 1] x [-1, 1], as the fixture's, with a clear colour.
std::string CameraEntry(const char* clear) {
    return std::string(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5],
      "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1, "clearColor": )") +
           clear + "}]}";
}

// Quads of three shaders: unlit above, lit in the lower left, a paint-able one in the lower right.
const char* kQuads = R"(,
  {"name": "Top", "position": [0, 0.5, 0], "scale": [2, 1, 1],
   "components": [{"type": "MeshFilter", "sharedMesh": "@primitives/Quad.primitive"},
                  {"type": "MeshRenderer", "sharedMaterials": ["@warm/Red"]}]},
  {"name": "Left", "position": [-0.5, -0.5, 0], "scale": [1, 1, 1],
   "components": [{"type": "MeshFilter", "sharedMesh": "@primitives/Quad.primitive"},
                  {"type": "MeshRenderer", "sharedMaterials": ["@warm/Green"]}]},
  {"name": "Right", "position": [0.5, -0.5, 0], "scale": [1, 1, 1],
   "components": [{"type": "MeshFilter", "sharedMesh": "@primitives/Quad.primitive"},
                  {"type": "MeshRenderer", "sharedMaterials": ["@warm/Blue"]}]})";

class SceneWarmup : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Resources::RegisterText("warm/Red", R"({"type": "Material", "shader": "Unlit",
          "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}]})");
        Resources::RegisterText("warm/Green", R"({"type": "Material", "shader": "Lit",
          "colors": [{"name": "_Color", "value": [0, 1, 0, 1]}]})");
        Resources::RegisterText("warm/Blue", R"({"type": "Material", "shader": "Sprite",
          "colors": [{"name": "_Color", "value": [0, 0, 1, 1]}]})");
        SceneManager::RegisterSceneText("Old", "{\"objects\": [" + CameraEntry("[1, 1, 0, 1]") + "]}");
        SceneManager::RegisterSceneText("New",
                                        "{\"objects\": [" + CameraEntry("[0, 0, 0, 1]") + kQuads + "]}");
        ScenePreparation::SetSliceSeconds(0);  // one step a frame: the warm-up spans several frames
    }
    void TearDown() override {
        ScenePreparation::SetSliceSeconds(ScenePreparation::kDefaultSliceSeconds);
        RenderTest::TearDown();
    }
    // The frame as last drawn (bottom row first).
    std::vector<Rgba8> FramePixels() {
        auto* frame = Resources::CreateInMemory<Texture2D>();
        frame->Reinitialize(kSize, kSize);
        frame->ReadPixels(Rect(0, 0, kSize, kSize), 0, 0);
        return frame->GetPixels32();
    }
};

TEST_F(SceneWarmup, FramesDuringTheWarmUpShowTheOldSceneAndTheNewOneDrawsAsIfLoadedAtOnce) {
    SceneManager::LoadScene("New");
    Frame();
    const std::vector<Rgba8> atOnce = FramePixels();
    ExpectColorNear(Rgba::FromRgba8(atOnce[(kSize - 2) * kSize + kSize / 2]), Rgba::Red);

    SceneManager::LoadScene("Old");
    Frame();
    const std::vector<Rgba8> old = FramePixels();
    ExpectColorNear(Rgba::FromRgba8(old[kSize / 2]), Rgba(1, 1, 0, 1));

    auto op = SceneManager::LoadSceneAsync("New");
    int frames = 0;
    for (; !op->isDone() && frames < 60; ++frames) {
        Frame();
        if (!op->isDone()) {
            EXPECT_EQ(FramePixels(), old) << "a warm-up frame changed the picture, frame " << frames;
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_GE(frames, 5) << "the warm-up spanned frames";
    Frame();
    EXPECT_EQ(FramePixels(), atOnce) << "the warmed scene draws as the one loaded at once";
}

}  // namespace
