// The gallery of a real level's final view: a photo taken with the shutter shows in the viewer's raw image
// once the gallery mode is chosen, drawn over the headless frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "../../engine/render/render_fixture.h"
#include "album_fixture.h"
#include "engine/core/scene.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_mode.h"
#include "game/photos/screen_shoot_overview.h"
#include "game/reactions/reactions.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace PhotoTesting;

namespace {

// Loads a real level, switches it to its final view and works the gallery through its own buttons,
// checking files, list entries, mode and drawn pixels. The first test follows one photo from the
// shutter to the screen, comparing mean colours because the drawn image may be scaled. The second
// starts with a photo already on disk and checks that it is listed without being decoded or shown.
// Both need the album folder in place before the scene loads, which the fixture's SetUp takes care
// of.
constexpr int kW = 320, kH = 180;
constexpr float kDt = 1.0f / 30.0f;

class GalleryView : public AlbumTest<RenderTest> {
protected:
    void SetUp() override {
        AlbumTest<RenderTest>::SetUp();
        ASSERT_TRUE(Display::Open(kW, kH, true));
        Screen::SetSize(kW, kH);
    }
    // Photo writes may still be running when a test ends; they must finish before the base class
    // resets the data path and deletes the folder.
    void TearDown() override {
        ScreenCapture::WaitForPendingWrites();
        AlbumTest<RenderTest>::TearDown();
    }

    static Texture2D* ReadFrame() {
        auto* tex = Resources::CreateInMemory<Texture2D>();
        tex->Reinitialize(kW, kH);
        tex->ReadPixels(Rect(0, 0, kW, kH), 0, 0);
        return tex;
    }

    // The mean colour of the part of `tex` between the fractions lo and hi of its width and height.
    static Rgba Mean(const Texture2D& tex, Vec2 lo, Vec2 hi) {
        // Rounding the low edge up and the high edge down keeps to whole pixels inside the area.
        // At width 10, fractions 0.25 to 0.75 give 3 and 7, so columns 3 to 6 are read.
        const int x0 = static_cast<int>(std::ceil(lo.x * tex.width())),
                  x1 = static_cast<int>(hi.x * tex.width());
        const int y0 = static_cast<int>(std::ceil(lo.y * tex.height())),
                  y1 = static_cast<int>(hi.y * tex.height());
        Rgba sum(0, 0, 0, 0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Rgba p = tex.GetPixel(x, y);
                sum = Rgba(sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a);
            }
        // An area too small to hold a pixel gives zero in all channels instead of a division by
        // zero.
        return n ? Rgba(sum.r / n, sum.g / n, sum.b / n, sum.a / n) : sum;
    }
};

TEST_F(GalleryView, APhotoTakenInTheFinalViewShowsInTheOpenedGallery) {
    SceneManager::LoadScene("Forest");
    Frames(5, kDt);
    GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
    Frames(15, kDt);

    GameObject* finalUi = GameObject::Find("FinalUI");
    ASSERT_NE(finalUi, nullptr);
    auto* shooter = finalUi->GetComponent<ScreenShoot_overview>();
    ASSERT_NE(shooter, nullptr);
    Galerie* galerie = shooter->galerie.Get();
    ASSERT_NE(galerie, nullptr);
    ASSERT_TRUE(shooter->isScreenShootReady());

    shooter->CharacterPicture();
    // The photo is listed some frames after the shutter call, so frames are stepped until it
    // appears. The limit is 10 seconds of real time, not game time, and the short sleep leaves
    // time for work outside the frame loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (galerie->img.empty() && std::chrono::steady_clock::now() < end) {
        Frame(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(galerie->img.size(), 1u);
    // The expected colours come from the file on disk, not from the gallery's own texture, so a
    // wrong picture in the gallery cannot match itself.
    const auto bytes = ReadAllBytes(galerie->img[0].imgPath);
    ASSERT_TRUE(bytes);
    Texture2D photoTex(2, 2);
    ASSERT_TRUE(photoTex.LoadImage(*bytes));

    // The child opens the album with the mode button, as on screen.
    auto* access = galerie->galerie_access.Get();
    ASSERT_NE(access, nullptr);
    ASSERT_TRUE(access->interactable());
    access->Press();
    ASSERT_EQ(Reactions::Instance()->CurrentAction(), Reactions::Actions::Viewer);
    GameObject* panel = galerie->GO_galerie.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    Frames(3, kDt);

    RawImage* raw = galerie->rawImage.Get();
    ASSERT_NE(raw, nullptr);
    ASSERT_TRUE(raw->isActiveAndEnabled());
    EXPECT_EQ(raw->texture.Get(), galerie->img[0].imgTexture());

    // The raw image's inner area on screen shows the photo: same mean colour, fully opaque.
    Vec3 corners[4];
    raw->rectTransform()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite ones; dividing by the screen size turns them into the fractions
    // Mean takes.
    const Vec2 lo{corners[0].x / kW, corners[0].y / kH}, hi{corners[2].x / kW, corners[2].y / kH};
    // More than a tenth of each side, over 32 x 18 pixels, so that the mean rests on a real area.
    ASSERT_GT(hi.x - lo.x, 0.1f);
    ASSERT_GT(hi.y - lo.y, 0.1f);
    // Leaves out 5% at each side, where edge pixels may blend with the surroundings. An image from
    // 0.2 to 0.8 is read from 0.23 to 0.77; the photo is cropped by the same share below.
    const Vec2 inset{(hi.x - lo.x) * 0.05f, (hi.y - lo.y) * 0.05f};
    Texture2D* frame = ReadFrame();
    const Rgba shown = Mean(*frame, lo + inset, hi - inset);
    const Rgba expected = Mean(photoTex, {0.05f, 0.05f}, {0.95f, 0.95f});
    EXPECT_NEAR(expected.a, 1.0f, 1.0f / 255.0f) << "the photo itself is opaque";
    EXPECT_NEAR(shown.r, expected.r, 0.04f);
    EXPECT_NEAR(shown.g, expected.g, 0.04f);
    EXPECT_NEAR(shown.b, expected.b, 0.04f);

    // Another mode closes the gallery.
    GameObject* touch = GameObject::Find("FinalUI/Panel/Touch");
    ASSERT_NE(touch, nullptr);
    touch->GetComponent<Button>()->Press();
    EXPECT_EQ(Reactions::Instance()->CurrentAction(), Reactions::Actions::Touch);
    EXPECT_FALSE(panel->activeInHierarchy());
}

TEST_F(GalleryView, AnAlbumFromAnEarlierRunIsListedAtLoadAndStaysHiddenUntilOpened) {
    // Written before the scene loads, so the gallery finds it when it first lists the album.
    AddPhoto(PhotoName(1), 200, 8, 8);
    SceneManager::LoadScene("Forest");
    GameObject* panel = nullptr;
    Galerie* galerie = nullptr;
    for (int i = 0; i < 40; ++i) {
        // The final view begins at frame 5, so the panel is checked as hidden both before and
        // after the switch.
        if (i == 5) GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
        Frame(kDt);
        if (!galerie) {
            GameObject* finalUi = GameObject::Find("FinalUI");
            ASSERT_NE(finalUi, nullptr);
            galerie = finalUi->GetComponent<ScreenShoot_overview>()->galerie.Get();
            ASSERT_NE(galerie, nullptr);
            panel = galerie->GO_galerie.Get();
            ASSERT_NE(panel, nullptr);
        }
        EXPECT_FALSE(panel->activeInHierarchy()) << "frame " << i;
    }
    ASSERT_EQ(galerie->img.size(), 1u);
    EXPECT_EQ(galerie->img[0].imgTexture(), nullptr) << "decoded before the gallery was opened";
    Button* access = galerie->galerie_access.Get();
    ASSERT_TRUE(access->interactable());
    access->Press();
    EXPECT_TRUE(panel->activeInHierarchy());
    auto* shown = dynamic_cast<Texture2D*>(galerie->rawImage.Get()->texture.Get());
    ASSERT_NE(shown, nullptr);
    // PNG is lossless, so the grey level written above must come back exactly.
    EXPECT_EQ(shown->GetPixels32()[0].r, 200);
}

}  // namespace
