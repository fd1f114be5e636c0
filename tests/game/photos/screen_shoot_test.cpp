// Taking photos: rendered on the headless GL display, written to the album, handed to the gallery.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../../engine/render/render_fixture.h"
#include "album_fixture.h"
#include "engine/core/layers.h"
#include "engine/platform/guid.h"
#include "engine/render/screen_capture.h"
#include "game/photos/screen_shoot_overview.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace PhotoTesting;

namespace {

// Sets up a red quad on a normal layer and a green one on the UI layer, both within the camera's
// view. The photo must leave the green one out, so the colour of a pixel tells which quad it came
// from.
class Photos : public AlbumTest<RenderTest> {
protected:
    void SetUp() override {
        AlbumTest<RenderTest>::SetUp();
        cam = MakeCamera();
        MeshRenderer* scene = MakeQuad("Unlit");
        scene->sharedMaterial()->SetColor(Rgba::Red);
        MeshRenderer* ui = MakeQuad("Unlit", -1.0f);
        ui->transform()->SetLocalScale({1, 1, 1});
        ui->sharedMaterial()->SetColor(Rgba::Green);
        ui->gameObject()->SetLayer(LayerMask::NameToLayer("UI"));
        shooter = GameObject::Create("Shutter")->AddComponent<ScreenShoot_overview>();
    }
    void TearDown() override {
        // Pending writes end first, so none is left running into the teardown. The layer names go
        // back too, because they are shared by the whole process and one test here changes them.
        ScreenCapture::WaitForPendingWrites();
        LayerMask::ResetLayerNames();
        AlbumTest<RenderTest>::TearDown();
    }

    // Presses the shutter and runs frames until the capture is over.
    void TakePhoto() {
        shooter->CharacterPicture();
        WaitForCapture();
    }
    // The PNG is written on a worker thread: frames run until it is done, within a wall-clock bound.
    void WaitForCapture() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!shooter->isScreenShootReady() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but
        // runs on, so its later checks may fail as well after a timeout.
        ASSERT_TRUE(shooter->isScreenShootReady());
    }
    std::vector<std::filesystem::path> AlbumFiles() const {
        std::vector<std::filesystem::path> out;
        // A missing album folder counts as empty. The order of a directory listing is unspecified,
        // so the tests use only the count, or the path of a single file.
        if (std::filesystem::is_directory(Galerie::AlbumPath()))
            for (const auto& e : std::filesystem::directory_iterator(Galerie::AlbumPath()))
                out.push_back(e.path());
        return out;
    }
    static DecodedImage Decode(const std::filesystem::path& file) {
        DecodedImage img;
        std::string error;
        auto bytes = ReadAllBytes(file);
        // A file that can't be read skips the decoding. The failure is not fatal and the image is
        // still returned, so the caller checks its size before relying on the pixels.
        EXPECT_TRUE(bytes && ImageCodec::Decode(*bytes, img, error)) << error;
        return img;
    }

    Camera* cam = nullptr;
    ScreenShoot_overview* shooter = nullptr;
};

TEST_F(Photos, APhotoIsWrittenWithoutUiPixelsAndShownByTheGallery) {
    MakeGallery();
    shooter->galerie = gallery;
    EXPECT_FALSE(access->interactable());
    Frame();
    ASSERT_TRUE(shooter->isScreenShootReady());
    TakePhoto();
    // TakePhoto has waited for the first capture to end, so this press starts a second one and
    // only the next is ignored. Three presses in all therefore give two files.
    shooter->CharacterPicture();  // a second press during a capture is ignored
    shooter->CharacterPicture();
    WaitForCapture();

    const auto files = AlbumFiles();
    // The listing takes in each entry of the folder, so a leftover temporary file would make it
    // three.
    ASSERT_EQ(files.size(), 2u) << "two captures, no temporary left";
    const std::filesystem::path first = gallery->img.at(0).imgPath;
    Guid id;
    EXPECT_TRUE(Guid::TryParse(first.stem().string(), id));
    // Parsing alone might accept other spellings of an id. Writing it out again and comparing pins
    // the exact form of the file name.
    EXPECT_EQ(first.stem().string(), id.ToString()) << "lowercase";
    EXPECT_EQ(first.extension(), ".png");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "New screenshot at: \n" + first.string()));

    DecodedImage img = Decode(first);
    ASSERT_EQ(img.width, kSize);
    ASSERT_EQ(img.height, kSize);
    int red = 0;
    // Four bytes make a pixel, so i + 1 is its green channel and i / 4 its index. The count below
    // then asks for red in each pixel, which a black or partly drawn photo would not pass.
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        ASSERT_LT(img.rgba[i + 1], 128) << "a UI pixel at " << i / 4;
        if (img.rgba[i] > 200) ++red;
    }
    EXPECT_EQ(red, kSize * kSize);
    // 2147483647 has bits 0 to 30 set. Taking away bit 5, the UI layer, gives 2147483615, and the
    // camera keeps that mask after the capture.
    EXPECT_EQ(cam->cullingMask, 2147483647u - (1u << 5)) << "the photo mask stays";
    // The camera and the active render target must both be released, or later frames would go on
    // drawing into the photo's texture.
    EXPECT_FALSE(cam->targetTexture);
    EXPECT_EQ(RenderTexture::active(), nullptr);

    // The gallery got both photos; the viewer shows the first one when refreshed.
    ASSERT_EQ(gallery->img.size(), 2u);
    EXPECT_TRUE(access->interactable());
    gallery->UpdateTexture(-1);
    auto* shown = dynamic_cast<Texture2D*>(raw->texture.Get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), kSize);
    EXPECT_GT(shown->GetPixel(kSize / 2, kSize / 2).r, 0.8f);
}

TEST_F(Photos, TheCaptureFollowsTheScreenSizeAtCaptureTime) {
    Frame();
    // The size changes after the shutter's first frame, so a size remembered from start-up would
    // give a photo of the wrong dimensions.
    Screen::SetSize(48, 32);
    TakePhoto();
    const auto files = AlbumFiles();
    ASSERT_EQ(files.size(), 1u);
    DecodedImage img = Decode(files[0]);
    EXPECT_EQ(img.width, 48);
    EXPECT_EQ(img.height, 32);
    EXPECT_EQ(shooter->albumShoot()->width(), 48);
}

TEST_F(Photos, AFailedCaptureLogsAnErrorAddsNothingAndLeavesTheShutterUsable) {
    MakeGallery();
    shooter->galerie = gallery;
    Frame();
    // The write fails: its folder does not exist.
    const std::string nowhere = (dataDir / "missing" / "photo.png").string();
    // Starts the capture task directly, because CharacterPicture takes no path and so could not be
    // sent to a missing folder.
    shooter->StartTask(shooter->TakePictures(nowhere, cam, true));
    // The shutter is busy as soon as the task starts, before a frame has run. After the failure it
    // must become ready again, or no more photos could be taken.
    EXPECT_FALSE(shooter->isScreenShootReady());
    WaitForCapture();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Photo failed"));
    EXPECT_FALSE(log.Contains("New screenshot at"));
    EXPECT_TRUE(gallery->img.empty());
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_FALSE(cam->targetTexture);

    // A capture stopped with its object between the press and the end of the frame.
    shooter->CharacterPicture();
    // Deactivating the object ends its task midway, so the code that normally finishes a capture
    // never runs. The shutter must still be ready at once, with no frame in between.
    shooter->gameObject()->SetActive(false);
    EXPECT_TRUE(shooter->isScreenShootReady());
    shooter->gameObject()->SetActive(true);

    // No camera qualifies: nothing starts.
    shooter->useMainCamera = false;
    log.Clear();
    shooter->CharacterPicture();
    EXPECT_TRUE(shooter->isScreenShootReady());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No camera"));

    // The last active and enabled candidate takes the photo.
    Camera* other = MakeCamera("Untagged");
    other->cullingMask = 1;
    Camera* off = MakeCamera("Untagged");
    off->SetEnabled(false);
    // The disabled camera is last in the list, so the choice falls back to the one before it. Its
    // mask changing from 1 to the photo mask shows that it took the picture, rather than cam.
    shooter->toscreenshoot = {cam, other, off};
    TakePhoto();
    EXPECT_EQ(other->cullingMask, ScreenShoot_overview::PhotoCullingMask());
    // Only this last capture adds a photo; the failed, stopped and refused ones before it added
    // nothing.
    EXPECT_EQ(gallery->img.size(), 1u);
}

// The mask follows the layer's name and is worked out anew on each call. With UI on layer 5 it
// lacks 32; with no such layer the lookup gives -1, which must not be used as a shift, and nothing
// is taken away; with UI on layer 9 it lacks 512.
TEST_F(Photos, WithoutALayerNamedUiOnlyLayer31IsLeftOut) {
    EXPECT_EQ(ScreenShoot_overview::PhotoCullingMask(), 2147483647u - 32u);
    LayerMask::SetLayerName(5, "");
    ASSERT_EQ(LayerMask::NameToLayer("UI"), -1);
    EXPECT_EQ(ScreenShoot_overview::PhotoCullingMask(), 2147483647u);
    LayerMask::SetLayerName(9, "UI");
    EXPECT_EQ(ScreenShoot_overview::PhotoCullingMask(), 2147483647u - (1u << 9));
}

}  // namespace
