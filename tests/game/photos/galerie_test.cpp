// The gallery: listing order, the three-photo decoding window, deletion, and files it cannot show.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "album_fixture.h"
#include "game/reactions/reactions.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace PhotoTesting;

namespace {

// Runs the gallery on real PNG files in a temporary album and checks what it lists, decodes, shows
// and deletes. Each photo has a single grey level, so one pixel of the raw image tells which photo
// is on screen, while the entries holding a texture tell which are decoded. The album is read when
// MakeGallery activates the gallery, so photos must be written before that call; entries that a
// listing would not produce are added with AddImage. The log is part of the checks, and is cleared
// wherever an earlier message could satisfy a later one.
class Gallery : public AlbumTest<EngineTest> {
protected:
    // The indices whose texture is decoded.
    std::set<int> Loaded() const {
        std::set<int> out;
        for (size_t i = 0; i < gallery->img.size(); ++i)
            if (gallery->img[i].imgTexture()) out.insert(static_cast<int>(i));
        return out;
    }
    // The grey level shown in the raw image.
    int Shown() const {
        // Without a Texture2D the result is -1, which no grey level from 0 to 255 can equal.
        auto* tex = dynamic_cast<Texture2D*>(raw->texture.Get());
        return tex ? static_cast<int>(tex->GetPixels32()[0].r) : -1;
    }
};

TEST_F(Gallery, ListsRegularFilesOnlyInCaptureOrder) {
    MakeGallery();
    EXPECT_TRUE(gallery->img.empty());
    EXPECT_FALSE(access->interactable()) << "no album folder yet";
    // The first gallery has to be gone before the second is made, because MakeGallery overwrites
    // the fixture's pointers.
    Object::Destroy(gallery->gameObject());
    Frame();

    // Photo 3 is written first and is therefore the oldest, so sorting by name alone would wrongly
    // put it last.
    AddPhoto(PhotoName(3), 10);
    const std::string a = AddPhoto(PhotoName(1), 20);
    const std::string b = AddPhoto(PhotoName(2), 30);
    std::filesystem::last_write_time(b, std::filesystem::last_write_time(a));  // same time: by name
    std::filesystem::create_directories(Galerie::AlbumPath() + PhotoName(4));
    // What an interrupted photo write leaves behind is no photo.
    ASSERT_TRUE(WriteAllTextAtomic(Galerie::AlbumPath() + ".d.png.tmp-4242-0", "half a photo"));
    // Dated an hour before the photos, it would come first and be the one shown if it were listed.
    std::filesystem::last_write_time(Galerie::AlbumPath() + ".d.png.tmp-4242-0",
                                     std::filesystem::last_write_time(a) - std::chrono::hours(1));
    MakeGallery();
    std::vector<std::string> names;
    for (const auto& entry : gallery->img) names.push_back(std::filesystem::path(entry.imgPath).filename());
    EXPECT_EQ(names, (std::vector<std::string>{PhotoName(3), PhotoName(1), PhotoName(2)}));
    EXPECT_TRUE(access->interactable());
    EXPECT_EQ(Shown(), 10);
    EXPECT_FALSE(prev->interactable());
    EXPECT_TRUE(next->interactable());
}

TEST_F(Gallery, OnlyTheShownPhotoAndItsNeighboursAreDecoded) {
    // The level is ten times the index, so Shown() / 10 is the index of the photo on screen.
    for (int i = 0; i < 5; ++i) AddPhoto(PhotoName(i), static_cast<uint8_t>(10 * i));
    MakeGallery();
    // Photo 0 has no neighbour before it, so the window starts with two photos instead of three.
    EXPECT_EQ(Loaded(), (std::set<int>{0, 1}));
    struct Step {
        const char* what;
        std::set<int> loaded;
        int shown;
        const char* unloadLine;  // nullptr when nothing is unloaded
        const char* loadLine;
    };
    // The rows run in order on one gallery, each starting where the last ended. Going from photo 1
    // to 2 moves the window from 0-2 to 1-3, so 0 is unloaded and 3 is loaded.
    const Step steps[] = {
        {"next", {0, 1, 2}, 1, nullptr, "Load texture 2"},
        {"next", {1, 2, 3}, 2, "Unload texture 0", "Load texture 3"},
        {"next", {2, 3, 4}, 3, "Unload texture 1", "Load texture 4"},
        {"next", {3, 4}, 4, "Unload texture 2", nullptr},
        {"next", {3, 4}, 4, nullptr, nullptr},  // at the end nothing moves
        {"prev", {2, 3, 4}, 3, nullptr, "Load texture 2"},
        {"refresh", {2, 3, 4}, 3, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.what) + " to " + std::to_string(s.shown));
        log.Clear();
        const std::string what = s.what;
        // Any other word means a refresh: UpdateTexture(-1) keeps currentID and must not decode
        // anything again.
        if (what == "next")
            gallery->Next();
        else if (what == "prev")
            gallery->Prev();
        else
            gallery->UpdateTexture(-1);
        EXPECT_EQ(gallery->currentID, s.shown);
        EXPECT_EQ(Loaded(), s.loaded);
        EXPECT_EQ(Shown(), 10 * s.shown);
        if (s.unloadLine)
            EXPECT_TRUE(log.Contains(s.unloadLine));
        else
            EXPECT_FALSE(log.Contains("Unload texture"));
        // The capital L matters: a step that only logs "Unload texture 2" must not count as a
        // load.
        if (s.loadLine)
            EXPECT_TRUE(log.Contains(s.loadLine));
        else
            EXPECT_FALSE(log.Contains("Load texture"));
        EXPECT_EQ(next->interactable(), s.shown < 4);
        EXPECT_EQ(prev->interactable(), s.shown > 0);
    }
}

TEST_F(Gallery, DeletingShowsThePreviousPhotoAndTheLastOneClosesTheGallery) {
    auto* reactions = GameObject::Create("Reactions")->AddComponent<Reactions>();
    Frame();
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) files.push_back(AddPhoto(PhotoName(i), static_cast<uint8_t>(10 * i)));
    MakeGallery();
    // Set to Viewer so that the return to None after the last deletion can be seen.
    reactions->SetCurrentAction(Reactions::Actions::Viewer);

    // Photo 0 of three: the new photo 0 is shown, and the deleted photo's texture is gone.
    Ref<Texture2D> deleted = gallery->img[0].imgTexture();
    gallery->RemoveImage();
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    EXPECT_FALSE(deleted);
    ASSERT_EQ(gallery->img.size(), 2u);
    EXPECT_EQ(gallery->currentID, 0);
    // Level 10 belongs to files[1], which moved from index 1 to 0 when the first photo went.
    EXPECT_EQ(Shown(), 10);

    // The last of the list: the one before it is shown.
    gallery->Next();
    // Next moved to index 1, which is files[2], so the index has to step back to 0 to stay inside
    // the list.
    gallery->RemoveImage();
    EXPECT_FALSE(std::filesystem::exists(files[2]));
    ASSERT_EQ(gallery->img.size(), 1u);
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(reactions->CurrentAction(), Reactions::Actions::Viewer);

    // The only one: the panel closes, the access button goes off and the mode goes back to None.
    gallery->RemoveImage();
    EXPECT_TRUE(gallery->img.empty());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(access->interactable());
    EXPECT_EQ(reactions->CurrentAction(), Reactions::Actions::None);
    EXPECT_TRUE(std::filesystem::is_empty(Galerie::AlbumPath()));
}

TEST_F(Gallery, AnEntryWhoseFileCannotBeDeletedStays) {
    AddPhoto(PhotoName(0), 10);
    MakeGallery();
    // Something listed that cannot be deleted: a folder with content, named like a photo.
    const std::string stuck = Galerie::AlbumPath() + PhotoName(9);
    // The content matters, since removing a directory that is not empty fails.
    std::filesystem::create_directories(stuck + "/inner");
    // Added by hand because listing the album skips directories.
    gallery->AddImage(stuck);
    gallery->Next();
    ASSERT_EQ(gallery->currentID, 1);
    gallery->RemoveImage();
    EXPECT_EQ(gallery->img.size(), 2u);
    EXPECT_EQ(gallery->currentID, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be deleted"));

    // A name the file system refuses to look up: the check fails, and the entry stays.
    log.Clear();
    // The name has 304 characters, beyond the 255 bytes that common file systems allow, so even
    // asking about the file gives an error.
    gallery->AddImage(Galerie::AlbumPath() + std::string(300, 'x') + ".png");
    gallery->Next();
    ASSERT_EQ(gallery->currentID, 2);
    gallery->RemoveImage();
    EXPECT_EQ(gallery->img.size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be deleted"));
}

TEST_F(Gallery, FilesThatCannotBeShownAreListedWithAPlaceholder) {
    // 6 by 3 differs from the 2 by 2 placeholder in both sides, so the sizes alone tell the two
    // apart.
    const std::string goodFile = AddPhoto(PhotoName(0), 90, 6, 3);
    EnsureDirectory(Galerie::AlbumPath());
    const std::string broken = Galerie::AlbumPath() + PhotoName(1);
    ASSERT_TRUE(WriteAllTextAtomic(broken, "not an image"));
    Stamp(broken);
    // A valid PNG one pixel wider than the limit, so its side length is the reason it is refused.
    AddPhoto(PhotoName(2), 50, Galerie::MAX_SIDE + 1, 1);
    const std::string huge = Galerie::AlbumPath() + PhotoName(3);
    // Starts as a copy of a photo that can be shown, which leaves the size of the file as the
    // reason for refusing it.
    std::filesystem::copy_file(goodFile, huge);
    std::filesystem::resize_file(huge, Galerie::MAX_FILE_BYTES + 1);  // sparse: costs no disk
    Stamp(huge);

    MakeGallery();
    ASSERT_EQ(gallery->img.size(), 4u);
    // Opening at photo 0 decodes just 0 and 1, so each entry is loaded here explicitly.
    for (int i = 0; i < 4; ++i) gallery->img[i].LoadTexture();
    const Texture2D* good = gallery->img[0].imgTexture();
    EXPECT_EQ(good->width(), 6);
    EXPECT_EQ(good->height(), 3);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(gallery->img[i].imgPath);
        const Texture2D* shown = gallery->img[i].imgTexture();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->width(), 2);
        EXPECT_EQ(shown->height(), 2);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, PhotoName(2) + " cannot be shown"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, PhotoName(3) + " cannot be shown: larger than the photo limit"));
    // Browsing over them works as over any photo.
    gallery->Next();
    gallery->Next();
    gallery->Next();
    EXPECT_EQ(gallery->currentID, 3);
    EXPECT_NE(raw->texture.Get(), nullptr);
}

}  // namespace
