// The album under what other programs put in it: only the shutter's own photos are listed and deleted,
// abandoned temporaries of photo writes are cleaned when the gallery starts, and an album folder that is a
// link out of the data folder is not followed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "game/photos/album.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace PhotoTesting;

namespace {

namespace fs = std::filesystem;

class AlbumFolder : public AlbumTest<EngineTest> {
protected:
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& entry : gallery->img) names.push_back(fs::path(entry.imgPath).filename());
        return names;
    }
    static void Touch(const fs::path& file) { ASSERT_TRUE(WriteAllTextAtomic(file, "bytes")); }
};

// A process id that ran and has ended.
long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(AlbumFolder, OnlyTheShuttersPhotosAreListedAndAbandonedTemporariesAreRemoved) {
    const std::string photo = AddPhoto(PhotoName(1), 40);
    const fs::path album = Galerie::AlbumPath();
    const fs::path outside = dataDir / "elsewhere.png";
    Touch(outside);
    const std::string dead = "." + PhotoName(2) + ".tmp-" + std::to_string(EndedProcess()) + "-0";
    const std::string live = "." + PhotoName(3) + ".tmp-" + std::to_string(::getpid()) + "-7";
    const std::string foreignTemporary = ".notes.txt.tmp-" + std::to_string(EndedProcess()) + "-0";
    struct Case {
        std::string name;
        bool keptOnDisk;
    };
    const std::vector<Case> foreign = {
        {"notes.txt", true},
        {"00000000-0000-4000-8000-00000000000A.png", true},  // upper case: not a name the shutter writes
        {PhotoName(4) + ".bak", true},
        {dead, false},             // an interrupted write of a process that is gone
        {live, true},              // this process may still be writing it
        {foreignTemporary, true},  // another writer's temporary is not the album's to clean
    };
    for (const Case& c : foreign) Touch(album / c.name);
    fs::create_symlink(outside, album / PhotoName(5));  // a link named like a photo

    MakeGallery();
    EXPECT_EQ(Listed(), std::vector<std::string>{PhotoName(1)});
    for (const Case& c : foreign) EXPECT_EQ(fs::exists(album / c.name), c.keptOnDisk) << c.name;
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(photo));
}

TEST_F(AlbumFolder, DeletingRemovesOnlyAPhotoOfTheAlbum) {
    const fs::path album = Galerie::AlbumPath();
    AddPhoto(PhotoName(1), 40);
    MakeGallery();
    const fs::path outsidePhoto = dataDir / PhotoName(2);
    Touch(outsidePhoto);
    Touch(album / "notes.txt");
    fs::create_symlink(outsidePhoto, album / PhotoName(3));
    // Entries for what the album does not own, as a caller of UpdateImage could add them.
    for (const fs::path& file : {album / "notes.txt", outsidePhoto, album / PhotoName(3)}) {
        SCOPED_TRACE(file.filename().string());
        gallery->AddImage(file.string());
        gallery->currentID = static_cast<int>(gallery->img.size()) - 1;
        log.Clear();
        gallery->RemoveImage();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be deleted"));
        EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
    }
    EXPECT_TRUE(fs::exists(outsidePhoto));
    EXPECT_EQ(gallery->img.size(), 4u) << "refused entries stay listed";

    gallery->currentID = 0;
    gallery->RemoveImage();
    EXPECT_FALSE(fs::exists(album / PhotoName(1)));
}

TEST_F(AlbumFolder, AnAlbumLinkedOutOfTheDataFolderIsNotFollowed) {
    const fs::path elsewhere =
        fs::temp_directory_path() / ("worbel_album_target_" + std::to_string(::getpid()));
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    Touch(elsewhere / PhotoName(1));
    Touch(elsewhere / ("." + PhotoName(2) + ".tmp-" + std::to_string(EndedProcess()) + "-0"));
    fs::create_directories(dataDir);
    fs::create_symlink(elsewhere, dataDir / "album");

    MakeGallery();
    EXPECT_TRUE(gallery->img.empty());
    EXPECT_FALSE(access->interactable());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leads out of the data folder"));
    gallery->AddImage((elsewhere / PhotoName(1)).string());
    gallery->RemoveImage();
    std::string why;
    EXPECT_FALSE(Album::Folder(why).has_value());
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 2)
        << "nothing of the linked folder is deleted";

    // A link that stays inside the data folder is the album.
    fs::remove(dataDir / "album");
    fs::create_directories(dataDir / "photos");
    fs::create_symlink(dataDir / "photos", dataDir / "album");
    EXPECT_TRUE(Album::Folder(why).has_value());
    fs::remove_all(elsewhere);
}

}  // namespace
