/*
 * Checks the file helpers: atomic writes, whole-file reads, appending, creating folders and
 * deleting within a root folder. Each test works in temporary folders and looks at what is on disk
 * afterwards, not just at the return value. Atomic writes go through a temporary file with a
 * recognisable name, so several tests count directory entries to show that none stays behind.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform_test_support.h"

namespace Engine {
namespace {

using PlatformTest::TempFolder;

// Counts direct entries, without going into subfolders. Names that start with a dot are included,
// which matters because the temporary files have such names.
int EntriesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(Files, AtomicWriteReplacesWholeContent) {
    TempFolder folder;
    std::filesystem::path target = folder.Path() / "progress.json";

    ASSERT_TRUE(WriteAllTextAtomic(target, "a fairly long first version of the file"));
    // The second text is shorter than the first, so a write over the old content without cutting
    // it would leave a tail. The size of 5 shows there is none.
    ASSERT_TRUE(WriteAllTextAtomic(target, "short"));
    EXPECT_EQ(ReadAllText(target), "short");
    EXPECT_EQ(std::filesystem::file_size(target), 5u);

    // Zero bytes in the middle and at the end show that the length comes from the vector and not
    // from a terminator.
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xff, 0x00};
    ASSERT_TRUE(WriteAllBytesAtomic(target, bytes));
    EXPECT_EQ(ReadAllBytes(target), bytes);
    ASSERT_TRUE(WriteAllTextAtomic(target, ""));
    EXPECT_EQ(ReadAllText(target), "");

    EXPECT_EQ(EntriesIn(folder.Path()), 1) << "temporary files left behind";
}

TEST(Files, FailedAtomicWriteLeavesNothingBehind) {
    TempFolder folder;
    // The write does not create a missing parent folder.
    EXPECT_FALSE(WriteAllTextAtomic(folder.Path() / "missing" / "file.txt", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::path occupied = folder.Path() / "occupied";
    std::filesystem::create_directory(occupied);
    WriteAllTextAtomic(occupied / "inside.txt", "kept");
    EXPECT_FALSE(WriteAllTextAtomic(occupied, "new"));
    EXPECT_EQ(ReadAllText(occupied / "inside.txt"), "kept");
    // The one entry is the occupied folder itself.
    EXPECT_EQ(EntriesIn(folder.Path()), 1) << "temporary file left behind";
}

// A failed read gives nullopt, which callers can tell apart from a file that exists but has no
// content. Reading a folder counts as a failure too.
TEST(Files, ReadsOfMissingOrUnreadableGiveNothing) {
    TempFolder folder;
    EXPECT_EQ(ReadAllText(folder.Path() / "absent.txt"), std::nullopt);
    EXPECT_EQ(ReadAllBytes(folder.Path() / "absent.bin"), std::nullopt);
    EXPECT_EQ(ReadAllText(folder.Path()), std::nullopt);
    EXPECT_EQ(ReadAllBytes(folder.Path()), std::nullopt);
}

TEST(Files, AppendAndEnsureDirectory) {
    TempFolder folder;
    std::filesystem::path nested = folder.Path() / "a" / "b" / "c";
    EXPECT_TRUE(EnsureDirectory(nested));
    // The second call finds the folder in place and still reports success.
    EXPECT_TRUE(EnsureDirectory(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    std::filesystem::path log = nested / "journal.txt";
    // The first append creates the file, but a missing parent folder makes it fail, as the last
    // check shows.
    ASSERT_TRUE(AppendText(log, "one\n"));
    ASSERT_TRUE(AppendText(log, "two\n"));
    EXPECT_EQ(ReadAllText(log), "one\ntwo\n");

    EXPECT_FALSE(EnsureDirectory(log)) << "a file is not a folder";
    EXPECT_FALSE(AppendText(folder.Path() / "missing" / "log.txt", "x"));
}

TEST(Files, AtomicWriteTemporariesAreRecognisedByName) {
    struct Case {
        const char* name;
        const char* target;
    };
    // A temporary name is a dot, the target's name, ".tmp-", digits, a dash and digits. The second
    // case has two leading dots because its target starts with one itself. Names with a letter
    // among the digits, no last number, no target part or no leading dot are not recognised.
    const Case cases[] = {
        {".photo.png.tmp-123-4", "photo.png"},
        {"..hidden.tmp-1-0", ".hidden"},
        {"photo.png", ""},
        {".photo.png.tmp-12x-4", ""},
        {".photo.png.tmp-123-", ""},
        {".tmp-1-2", ""},
        {"photo.png.tmp-1-2", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AtomicWriteTarget(c.name), c.target) << c.name;
    // The first number is a process id, so a name with the id of the running process is not
    // treated as abandoned.
    EXPECT_FALSE(IsAbandonedTemporary(".photo.png.tmp-" + std::to_string(::getpid()) + "-0"))
        << "this process may still be writing it";
    EXPECT_FALSE(IsAbandonedTemporary("photo.png"));
}

// The second temporary folder stands for data beyond the root. One link leads to a file in it and
// another to the folder itself, so both the file name and the folder are tried as a way out.
TEST(Files, RemoveFileInDeletesOnlyARegularFileOfAFolderInsideTheRoot) {
    TempFolder root, outside;
    namespace fs = std::filesystem;
    const fs::path folder = root.Path() / "album";
    fs::create_directories(folder / "sub");
    ASSERT_TRUE(WriteAllTextAtomic(folder / "photo.png", "x"));
    ASSERT_TRUE(WriteAllTextAtomic(outside.Path() / "precious.txt", "keep"));
    fs::create_symlink(outside.Path() / "precious.txt", folder / "link.png");
    fs::create_symlink(outside.Path(), root.Path() / "elsewhere");
    struct Case {
        fs::path folder;
        const char* name;
        const char* error;
    };
    // The first name would resolve to the real photo but is refused for containing a path. The
    // link and the subfolder have to be recognised by type, since a general remove call can delete
    // a link or an empty folder. The last case names a regular file, but its folder resolves to a
    // place outside the root.
    const Case refused[] = {
        {folder, "../album/photo.png", "is not a plain file name"},
        {folder, "..", "is not a plain file name"},
        {folder, "", "is not a plain file name"},
        {folder, "link.png", "not a regular file"},
        {folder, "sub", "not a regular file"},
        {folder, "missing.png", "No such file"},
        {root.Path() / "elsewhere", "precious.txt", "the folder leads out of"},
    };
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(RemoveFileIn(c.folder, root.Path(), c.name, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // The refusals must also have left things in place: the outside file, the link and the
    // subfolder.
    EXPECT_TRUE(fs::exists(outside.Path() / "precious.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    std::string error;
    EXPECT_TRUE(RemoveFileIn(folder, root.Path(), "photo.png", error)) << error;
    EXPECT_FALSE(fs::exists(folder / "photo.png"));
    // Links are resolved before the comparison, so a link below the root that leads elsewhere
    // gives nothing. A folder that does not exist yet is accepted and returned below the canonical
    // root.
    EXPECT_EQ(FolderInside(root.Path() / "elsewhere", root.Path()), std::nullopt);
    EXPECT_EQ(FolderInside(root.Path() / "album/", root.Path()), fs::canonical(folder));
    EXPECT_EQ(FolderInside(root.Path() / "not-yet", root.Path()), fs::canonical(root.Path()) / "not-yet");
}

}  // namespace
}  // namespace Engine
