// Handing a file to the user on the desktop: which pictures folder, names that are never paths, and a
// file already there never replaced (the same bytes are found again; other bytes move the name on).
#include "engine/platform/file_offer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "platform_test_support.h"

namespace Engine {
namespace {

using PlatformTest::ScopedEnv;
using PlatformTest::TempFolder;
namespace fs = std::filesystem;

// The tests compare contents byte for byte. A second photo is made from this one by changing its
// last byte.
const std::vector<std::uint8_t> kPhoto{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3};

// Counts direct children of every kind, links and folders included, without going into subfolders.
// The folder must exist, as the iterator throws otherwise.
int EntriesIn(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

TEST(FileOffer, ThePicturesFolderComesFromTheEnvironmentThenUserDirsThenHome) {
    TempFolder home;
    ScopedEnv homeVar("HOME", home.Str());
    // The configuration folder is moved into the temporary one too, so that the user-dirs.dirs of
    // whoever runs the test has no effect.
    ScopedEnv config("XDG_CONFIG_HOME", (home.Path() / "conf").string());
    fs::create_directories(home.Path() / "conf");
    struct Case {
        const char* what;
        std::optional<std::string> env;  // XDG_PICTURES_DIR
        const char* userDirs;            // the line of user-dirs.dirs, or nullptr for no file
        fs::path expected;
    } cases[] = {
        {"nothing set", std::nullopt, nullptr, home.Path() / "Pictures/Worbel Colors"},
        {"the variable", "/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pics/Worbel Colors"},
        {"a relative variable is ignored", "pics", nullptr, home.Path() / "Pictures/Worbel Colors"},
        {"user-dirs under $HOME", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
         home.Path() / "Bilder/Worbel Colors"},
        {"user-dirs absolute", std::nullopt, "XDG_PICTURES_DIR=\"/media/photos\"",
         "/media/photos/Worbel Colors"},
        {"user-dirs relative is ignored", std::nullopt, "XDG_PICTURES_DIR=\"Bilder\"",
         home.Path() / "Pictures/Worbel Colors"},
    };
    // Each round sets or unsets the variable and rebuilds the file from nothing. Without the
    // removal, the file of one case would still answer in the next; removing a file that is not
    // there is no error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv pictures("XDG_PICTURES_DIR", c.env);
        fs::remove(home.Path() / "conf/user-dirs.dirs");
        // The comment and the desktop line come first, so the reader has to pass over lines that
        // are not its own. The unnamed stream is closed at the end of the statement, before Folder
        // reads the file.
        if (c.userDirs)
            std::ofstream(home.Path() / "conf/user-dirs.dirs")
                << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                << c.userDirs << "\n";
        EXPECT_EQ(FileOffer::Folder("Worbel Colors"), c.expected);
    }
    // The file of the last case is still there, but its relative entry is ignored. With HOME gone
    // as well, no source is left, and Folder answers with an empty path.
    ScopedEnv pictures("XDG_PICTURES_DIR", std::nullopt);
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(FileOffer::Folder("Worbel Colors"), fs::path{}) << "no home, nowhere to write";
    const FileOffer::Result r = FileOffer::Offer("Worbel Colors", "a.png", kPhoto, "image/png");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "no home folder to save into");
}

TEST(FileOffer, NamesArePlainFileNamesOnly) {
    for (const char* good : {"Worbel Colors 2026-07-19 10-04-31.png", "a (2).png", "x_y-z.PNG", "a"})
        EXPECT_TRUE(FileOffer::IsSafeName(good)) << good;
    const std::string tooLong(FileOffer::kMaxNameBytes + 1, 'a');
    // Refused are empty names, separators, a leading dot, spaces at either end, a final dot,
    // double dots, letters outside ASCII, control characters, some punctuation and names over the
    // limit. The length 3 given for "a\0b" matters: without it the string would end at the zero
    // byte and become "a", which is accepted above.
    for (const std::string& bad :
         {std::string(""), std::string("../x.png"), std::string("a/b.png"), std::string("/etc/passwd"),
          std::string(".hidden.png"), std::string("x.png "), std::string(" x.png"), std::string("x."),
          std::string("a..png"), std::string("été.png"), std::string("a\nb.png"), std::string("a\\b.png"),
          std::string("a:b.png"), std::string("a*.png"), std::string("a\0b", 3), tooLong})
        EXPECT_FALSE(FileOffer::IsSafeName(bad)) << bad;

    TempFolder pictures;
    ScopedEnv env("XDG_PICTURES_DIR", pictures.Str());
    // The application name becomes a folder, so it is held to the same rule as the file name: the
    // first pair fails by its file name, the other two by their application name.
    for (const auto& [app, name] :
         {std::pair{"Worbel Colors", "../escape.png"}, std::pair{"..", "x.png"}, std::pair{"a/b", "x.png"}}) {
        const FileOffer::Result r = FileOffer::Offer(app, name, kPhoto, "image/png");
        EXPECT_FALSE(r.ok) << app << " " << name;
        EXPECT_EQ(r.error, "not a plain file name");
    }
    // Zero entries means that the names are checked before the folder is made.
    EXPECT_EQ(EntriesIn(pictures.Path()), 0) << "nothing written, not even the folder";
    // From the application's folder, "../escape.png" would land in the pictures folder, which the
    // count above covers; this looks one level higher.
    EXPECT_FALSE(fs::exists(pictures.Path().parent_path() / "escape.png"));
}

TEST(FileOffer, AFileAlreadyThereIsNeverReplaced) {
    TempFolder pictures;
    ScopedEnv env("XDG_PICTURES_DIR", pictures.Str());
    const fs::path folder = pictures.Path() / "Worbel Colors";
    const std::string name = "Worbel Colors 2026-07-19 10-04-31.png";

    // The first offer makes the folder and the file.
    FileOffer::Result r = FileOffer::Offer("Worbel Colors", name, kPhoto, "image/png");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.alreadyThere);
    EXPECT_EQ(r.where, (folder / name).string());
    EXPECT_EQ(ReadAllBytes(folder / name), kPhoto);

    // The same photo again: found, no copy.
    r = FileOffer::Offer("Worbel Colors", name, kPhoto, "image/png");
    ASSERT_TRUE(r.ok) << r.error;
    // The flag tells a photo found again from one newly written; the call succeeds in both cases.
    EXPECT_TRUE(r.alreadyThere);
    EXPECT_EQ(r.where, (folder / name).string());
    EXPECT_EQ(EntriesIn(folder), 1);

    // Another photo of the same name (the same second), twice: one new file, "(2)".
    std::vector<std::uint8_t> other = kPhoto;
    // Only the last byte differs, 3 becoming 9, so both photos are 11 bytes long and comparing
    // sizes could not tell them apart.
    other.back() = 9;
    r = FileOffer::Offer("Worbel Colors", name, other, "image/png");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.where, (folder / "Worbel Colors 2026-07-19 10-04-31 (2).png").string());
    // The search starts again from the plain name: that file holds other bytes, so it goes on to
    // "(2)", where the bytes match and nothing is written.
    EXPECT_TRUE(FileOffer::Offer("Worbel Colors", name, other, "image/png").alreadyThere);
    EXPECT_EQ(ReadAllBytes(folder / name), kPhoto) << "the first file is as it was";
    EXPECT_EQ(ReadAllBytes(r.where), other);

    // A link under the next name is not written through: its target stays, the name moves on.
    TempFolder elsewhere;
    std::ofstream(elsewhere.Path() / "target.png") << "keep";
    fs::create_symlink(elsewhere.Path() / "target.png", folder / "b.png");
    // A folder also takes up a name. With the link at "b.png" and this at "b (2).png", the first
    // free name is "b (3).png".
    fs::create_directory(folder / "b (2).png");
    r = FileOffer::Offer("Worbel Colors", "b.png", kPhoto, "image/png");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.where, (folder / "b (3).png").string());
    EXPECT_EQ(ReadAllText(elsewhere.Path() / "target.png"), "keep");
    // The five are the two photos from before, the link, the folder "b (2).png" and the new "b
    // (3).png".
    EXPECT_EQ(EntriesIn(folder), 5) << "no temporaries left behind";
}

TEST(FileOffer, AFolderThatCannotBeMadeIsReported) {
    TempFolder pictures;
    ScopedEnv env("XDG_PICTURES_DIR", pictures.Str());
    // A plain file under the folder's name makes creating the folder fail whatever rights the user
    // has, which removing permissions would not do for root.
    std::ofstream(pictures.Path() / "Worbel Colors") << "a file where the folder would go";
    const FileOffer::Result r = FileOffer::Offer("Worbel Colors", "a.png", kPhoto, "image/png");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "the folder " + (pictures.Path() / "Worbel Colors").string() + " cannot be made");
    // The file in the way is neither removed nor overwritten to make room.
    EXPECT_EQ(ReadAllText(pictures.Path() / "Worbel Colors"), "a file where the folder would go");
}

}  // namespace
}  // namespace Engine
