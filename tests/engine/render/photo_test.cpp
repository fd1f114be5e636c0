/*
 * Takes pictures of cameras, the screen and render textures, then decodes the written files to
 * compare their pixels. A capture returns a job at once; reading back and writing happen later, so
 * the tests run frames or call Wait before they look at the result or the file. Colours change
 * between captures to show which moment a picture belongs to. The last test renders a whole named
 * scene to a file in one call.
 */
#include <array>
#include <filesystem>

#include <unistd.h>

#include "engine/core/layers.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen_capture.h"
#include "tests/engine/render/render_fixture.h"

using namespace Engine;

namespace {

class PhotoTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("worbel_photo_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Writes still under way target the folder deleted next, so they have to finish first.
        ScreenCapture::WaitForPendingWrites();
        std::filesystem::remove_all(dir);
        RenderTest::TearDown();
    }
    // Returns an empty image when the file is missing or unreadable. The checks are non-fatal
    // because gtest's fatal ones cannot be used in a function that returns a value, so check the
    // size before indexing the pixels.
    DecodedImage Load(const std::filesystem::path& p) {
        DecodedImage img;
        std::string error;
        auto bytes = ReadAllBytes(p);
        EXPECT_TRUE(bytes.has_value()) << p;
        if (bytes) {
            EXPECT_TRUE(ImageCodec::Decode(*bytes, img, error)) << error;
        }
        return img;
    }
    std::filesystem::path dir;
};

TEST_F(PhotoTest, CameraPhotoIsUprightWithoutTheUiLayer) {
    Camera* cam = MakeCamera();
    MeshRenderer* top = MakeQuad("Unlit");
    // Scaled to 2 x 1 and raised by 0.5, the quad covers y from 0 to 1, the upper half of the
    // view.
    top->transform()->SetPosition({0, 0.5f, 0});
    top->transform()->SetLocalScale({2, 1, 1});
    top->sharedMaterial()->SetColor(Rgba::Red);
    // This quad is nearer to the camera and fills the view, so it would turn the whole picture
    // green if its layer were drawn.
    MeshRenderer* ui = MakeQuad("Unlit", -1.0f);
    ui->sharedMaterial()->SetColor(Rgba::Green);
    ui->gameObject()->SetLayer(LayerMask::NameToLayer("UI"));
    // 2147483647 has bits 0 to 30 set. Subtracting the layer's bit clears just that one, provided
    // the layer is in that range.
    cam->cullingMask = 2147483647u - (1u << LayerMask::NameToLayer("UI"));

    const auto path = dir / "photo.png";
    auto job = ScreenCapture::CaptureCamera(*cam, path.string());
    job->Wait();
    ASSERT_TRUE(job->isDone());
    ASSERT_TRUE(job->succeeded()) << job->error();
    DecodedImage img = Load(path);
    ASSERT_EQ(img.width, kSize);
    ASSERT_EQ(img.height, kSize);
    // Top row red, bottom row the clear colour, no green anywhere.
    EXPECT_EQ(img.rgba[0], 255);
    EXPECT_EQ(img.rgba[(static_cast<size_t>(kSize) * (kSize - 1)) * 4], 0);
    for (size_t i = 0; i < img.rgba.size(); i += 4) ASSERT_NE(img.rgba[i + 1], 255);
    // The camera draws to the screen again afterwards.
    EXPECT_FALSE(cam->targetTexture);
}

TEST_F(PhotoTest, FailedWriteReportsAndLeavesNoFile) {
    MakeCamera();
    const auto path = dir / "missing-folder" / "photo.png";
    auto job = ScreenCapture::CaptureScreenshot(path.string());
    job->Wait();
    EXPECT_TRUE(job->isDone());
    EXPECT_FALSE(job->succeeded());
    EXPECT_NE(job->error().find("could not be written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A failed capture must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

// How long the caller is blocked is measured in bench/render_bench.cpp, not here.
TEST_F(PhotoTest, CaptureScreenshotWritesTheWholeFrame) {
    // Much larger than the 64 x 64 display the fixture opens, so the picture has to follow the
    // screen size and not the window.
    Screen::SetSize(1280, 720);
    MakeCamera();
    MakeQuad("Lit");
    auto job = ScreenCapture::CaptureScreenshot((dir / "big.png").string());
    job->Wait();
    ASSERT_TRUE(job->succeeded()) << job->error();
    EXPECT_EQ(Load(dir / "big.png").width, 1280);
    EXPECT_EQ(Load(dir / "big.png").height, 720);
}

// Captures fence and return; the pixels are read frames later. Each capture keeps its own target until
// then, so what is drawn in between (the next photo, the next frames) never leaks into an earlier one.
TEST_F(PhotoTest, CapturesKeepTheirPixelsWhileLaterFramesAndPhotosDraw) {
    Camera* cam = MakeCamera();
    MeshRenderer* quad = MakeQuad("Unlit");
    quad->sharedMaterial()->SetColor(Rgba::Red);
    auto red = ScreenCapture::CaptureCamera(*cam, (dir / "red.png").string());
    // Taken while the quad is still red, so both kinds of capture are tested against the later
    // colours.
    auto redFrame = ScreenCapture::CaptureScreenshot((dir / "red-frame.png").string());
    quad->sharedMaterial()->SetColor(Rgba::Blue);
    auto blue = ScreenCapture::CaptureCamera(*cam, (dir / "blue.png").string());
    EXPECT_FALSE(red->isDone()) << "nothing is read back before a frame has passed";
    quad->sharedMaterial()->SetColor(Rgba::Green);
    // Draws green frames while the three captures are pending; green in a file would mean that a
    // capture had shared its target with later drawing.
    Frames(3);
    for (const auto& job : {red, redFrame, blue}) {
        job->Wait();
        ASSERT_TRUE(job->succeeded()) << job->error();
    }
    const auto centre = [&](const char* name) {
        DecodedImage img = Load(dir / name);
        // The middle pixel is (32 x 64 + 32) x 4 = 8320 bytes in.
        const size_t i = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        return std::array<int, 3>{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    };
    EXPECT_EQ(centre("red.png"), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(centre("red-frame.png"), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(centre("blue.png"), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(PhotoTest, ARenderTextureIsSavedAndCopiedIntoTheReadableTexture) {
    Camera* cam = MakeCamera();
    MakeQuad("Unlit")->sharedMaterial()->SetColor(Rgba::Red);
    RenderTexture target(kSize, kSize);
    cam->targetTexture = &target;
    cam->Render();
    // The camera must let go of the target, which is a local and dies at the end of this test.
    cam->targetTexture = nullptr;
    Texture2D readable(2, 2);
    // The job fills the readable texture through this pointer, so the texture has to live until
    // Wait returns. It starts at 2 x 2 to show that the copy resizes it.
    auto job = ScreenCapture::SaveRenderTexture(target, (dir / "rt.png").string(), &readable);
    Frame();
    job->Wait();
    ASSERT_TRUE(job->succeeded()) << job->error();
    EXPECT_EQ(readable.width(), kSize);
    EXPECT_GT(readable.GetPixel(kSize / 2, kSize / 2).r, 0.99f);
    EXPECT_EQ(Load(dir / "rt.png").width, kSize);

    RenderTexture never;  // nothing was drawn into it
    auto failed = ScreenCapture::SaveRenderTexture(never, (dir / "never.png").string());
    // With nothing to read back, the job has already failed when it is returned; no frame or Wait
    // is needed.
    EXPECT_TRUE(failed->isDone());
    EXPECT_FALSE(failed->succeeded());
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
}

TEST_F(PhotoTest, EngineDemoSceneRendersToPng) {
    // Setting the variable writes the picture outside the test's folder, where it survives the
    // clean-up and can be looked at.
    const auto path =
        getenv("WORBEL_DEMO_PNG") ? std::filesystem::path(getenv("WORBEL_DEMO_PNG")) : dir / "demo.png";
    std::string error;
    ASSERT_TRUE(RenderSceneToPNG("EngineDemo", 3, 160, 90, path.string(), &error)) << error;
    DecodedImage img = Load(path);
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 90);
    // Sky at the top, and something other than sky in the middle (the objects).
    const auto at = [&](int x, int y) {
        // The pointer leads into img, so index 2 is the pixel's blue byte and is valid only while
        // img lives.
        return &img.rgba[(static_cast<size_t>(y) * 160 + static_cast<size_t>(x)) * 4];
    };
    EXPECT_NEAR(at(2, 2)[2], 242, 3);
    // Counts the columns of row 50 whose blue is more than 20 steps from the sky's. More than a
    // quarter of the 160 must differ, so an empty sky fails while small changes to the scene pass.
    int differing = 0;
    for (int x = 0; x < 160; ++x)
        if (std::abs(at(x, 50)[2] - at(2, 2)[2]) > 20) ++differing;
    EXPECT_GT(differing, 40);
    EXPECT_FALSE(RenderSceneToPNG("NoSuchScene", 1, 16, 16, (dir / "x.png").string(), &error));
    EXPECT_NE(error.find("NoSuchScene"), std::string::npos);
}

}  // namespace
