// Deleting a photo takes the bin held for a second, with a fill rising meanwhile; a short press, a slide
// off or a lifted finger deletes nothing. A deleted photo comes back (same file, same place) until the
// album closes; after that it is gone for good, also for the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include "album_fixture.h"
#include "engine/platform/files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/hold_to_confirm.h"

using namespace Engine;
using namespace PhotoTesting;
using StudioWorbel::WorbelColors::AlbumUndo;
using StudioWorbel::WorbelColors::HoldToConfirm;

namespace {

// These tests drive a bin button by direct pointer calls and fixed frame steps instead of real
// input. The bin's HoldToConfirm knows nothing of photos: its confirm listener calls the gallery's
// RemoveImage, and the undo button sits inside the gallery panel. Each test starts from three
// photo files, so a deletion can be checked both on disk and in the gallery's list. Time passes
// only through stepped frames, 30 to the second.
constexpr float kDt = 1.0f / 30.0f;

class AlbumDelete : public AlbumTest<EngineTest> {
protected:
    // The photos are written before MakeGallery because the gallery lists the album as its holder
    // becomes active.
    void SetUp() override {
        AlbumTest<EngineTest>::SetUp();
        files = {AddPhoto(PhotoName(1), 10), AddPhoto(PhotoName(2), 20), AddPhoto(PhotoName(3), 30)};
        MakeGallery();
        undo = GameObject::Create("Undo")->AddComponent<Button>();
        undo->transform()->SetParent(panel->transform(), false);
        undo->gameObject()->AddComponent<AlbumUndo>()->galerie = gallery;
        gallery->BT_undo = undo;
        undo->gameObject()->SetActive(false);

        GameObject* bin = GameObject::Create("Bin");
        bin->AddComponent<RectTransform>();
        bin->AddComponent<Button>();
        GameObject* fillObject = GameObject::Create("HoldFill");
        fillObject->transform()->SetParent(bin->transform(), false);
        hold = bin->AddComponent<HoldToConfirm>();
        hold->fill = fillObject->AddComponent<RectTransform>();
        hold->onConfirm.AddListener([this] { gallery->RemoveImage(); });
        Frame(kDt);
    }
    // Presses and leaves the finger down; the caller ends the hold with Lift or another pointer
    // event. The cast cuts off a partial frame, so half a second may run as 14 frames instead of
    // 15, which the 0.1 tolerance on the progress allows for.
    void Hold(float seconds) {
        PointerEventData e;
        hold->OnPointerDown(e);
        Frames(static_cast<int>(seconds / kDt), kDt);
    }
    void Lift() {
        PointerEventData e;
        hold->OnPointerUp(e);
    }

    std::vector<std::string> files;
    Button* undo = nullptr;
    HoldToConfirm* hold = nullptr;
};

TEST_F(AlbumDelete, OnlyASecondsHoldDeletesAndTheFillShowsTheWait) {
    gallery->currentID = 2;
    gallery->UpdateTexture(-1);
    Hold(0.5f);
    EXPECT_NEAR(hold->progress(), 0.5f, 0.1f);
    EXPECT_NEAR(hold->fill->anchorMax.y, hold->progress(), 1e-4f);
    EXPECT_TRUE(hold->fill->gameObject()->activeSelf());
    Lift();
    EXPECT_EQ(hold->progress(), 0.0f);
    EXPECT_FALSE(hold->fill->gameObject()->activeSelf());
    // 40 frames are about 1.3 seconds, so a hold still counting after the lift would delete here.
    Frames(40, kDt);
    EXPECT_TRUE(std::filesystem::exists(files[2])) << "a short press deletes nothing";

    Hold(0.6f);
    PointerEventData e;
    hold->OnPointerExit(e);  // the finger slides off the bin
    Frames(40, kDt);
    EXPECT_TRUE(std::filesystem::exists(files[2])) << "sliding off deletes nothing";

    // About 36 frames, past the 30 that make a second, so the confirm fires before the finger
    // lifts.
    Hold(1.2f);
    EXPECT_FALSE(std::filesystem::exists(files[2]));
    EXPECT_EQ(gallery->img.size(), 2u);
    Frames(60, kDt);  // still held: one hold is one deletion
    EXPECT_EQ(gallery->img.size(), 2u);
    Lift();
    EXPECT_TRUE(undo->gameObject()->activeSelf());
}

TEST_F(AlbumDelete, ALiftBeforeTheEndShowsHoldItButASwipeOrAFullHoldDoesNot) {
    GameObject* hint = GameObject::Create("HoldHint");
    hint->transform()->SetParent(hold->transform(), false);
    hint->SetActive(false);
    hold->hint = hint;
    hold->hintSeconds = 1.0f;

    Hold(0.2f);
    Lift();
    EXPECT_TRUE(hint->activeSelf()) << "a tap too short to delete says what to do";
    // The hint must outlast 10 frames (0.33 s) but be gone after 35 (1.17 s), on either side of
    // hintSeconds.
    Frames(10, kDt);
    EXPECT_TRUE(hint->activeSelf());
    Frames(25, kDt);
    EXPECT_FALSE(hint->activeSelf()) << "and goes by itself";

    Hold(0.2f);
    Lift();
    ASSERT_TRUE(hint->activeSelf());
    Hold(0.1f);
    EXPECT_FALSE(hint->activeSelf()) << "the next press hides it";
    Lift();

    // This press has already hidden the hint; what counts is that the release, marked as dragging,
    // does not show it again.
    Hold(0.1f);
    PointerEventData swipe;
    swipe.dragging = true;  // a swipe over the album that started on the bin
    hold->OnPointerUp(swipe);
    EXPECT_FALSE(hint->activeSelf());

    Hold(1.2f);
    Lift();
    EXPECT_FALSE(hint->activeSelf()) << "a hold that deleted needs no hint";
    EXPECT_EQ(gallery->img.size(), 2u);
}

TEST_F(AlbumDelete, UndoBringsThePhotoBackUntilTheAlbumCloses) {
    // Taken before the deletion, as the file is then gone. The middle photo is used so that one
    // put back at either end of the list would be noticed.
    const auto bytes = ReadAllBytes(files[1]);
    const auto time = std::filesystem::last_write_time(files[1]);
    gallery->currentID = 1;
    gallery->UpdateTexture(-1);
    gallery->RemoveImage();
    ASSERT_FALSE(std::filesystem::exists(files[1]));
    EXPECT_EQ(gallery->removedCount(), 1);

    gallery->UndoRemove();
    ASSERT_TRUE(std::filesystem::exists(files[1]));
    EXPECT_EQ(ReadAllBytes(files[1]), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(files[1]), time) << "it keeps its place in capture order";
    ASSERT_EQ(gallery->img.size(), 3u);
    EXPECT_EQ(gallery->img[1].imgPath, files[1]);
    EXPECT_EQ(gallery->currentID, 1);
    EXPECT_EQ(raw->texture.Get(), gallery->img[1].imgTexture()) << "the photo that came back is shown";
    EXPECT_FALSE(undo->gameObject()->activeSelf()) << "nothing left to undo";

    // currentID is still 1, so this deletes the restored photo again. With the first photo that
    // makes two removals; the one undone before no longer counts.
    gallery->RemoveImage();
    gallery->currentID = 0;
    gallery->UpdateTexture(-1);
    gallery->RemoveImage();
    EXPECT_EQ(gallery->removedCount(), 2);
    panel->SetActive(false);  // the album closes
    EXPECT_EQ(gallery->removedCount(), 0);
    gallery->UndoRemove();
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    EXPECT_FALSE(std::filesystem::exists(files[1]));

    // The next start lists only what is on disk: nothing deleted comes back, nothing is left over.
    int left = 0;
    // The iterator also returns hidden files, so a deleted photo set aside in the album folder
    // would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(Galerie::AlbumPath())) {
        EXPECT_EQ(entry.path().string(), files[2]);
        ++left;
    }
    EXPECT_EQ(left, 1);
}

}  // namespace
