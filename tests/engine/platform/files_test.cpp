#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform_test_support.h"

namespace Engine {
namespace {

using PlatformTest::TempFolder;

int EntriesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(Files, AtomicWriteReplacesWholeContent) {
    TempFolder folder;
    std::filesystem::path target = folder.Path() / "progress.json";

    ASSERT_TRUE(WriteAllTextAtomic(target, "a fairly long first version of the file"));
    ASSERT_TRUE(WriteAllTextAtomic(target, "short"));
    EXPECT_EQ(ReadAllText(target), "short");
    EXPECT_EQ(std::filesystem::file_size(target), 5u);

    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xff, 0x00};
    ASSERT_TRUE(WriteAllBytesAtomic(target, bytes));
    EXPECT_EQ(ReadAllBytes(target), bytes);
    ASSERT_TRUE(WriteAllTextAtomic(target, ""));
    EXPECT_EQ(ReadAllText(target), "");

    EXPECT_EQ(EntriesIn(folder.Path()), 1) << "temporary files left behind";
}

TEST(Files, FailedAtomicWriteLeavesNothingBehind) {
    TempFolder folder;
    EXPECT_FALSE(WriteAllTextAtomic(folder.Path() / "missing" / "file.txt", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::path occupied = folder.Path() / "occupied";
    std::filesystem::create_directory(occupied);
    WriteAllTextAtomic(occupied / "inside.txt", "kept");
    EXPECT_FALSE(WriteAllTextAtomic(occupied, "new"));
    EXPECT_EQ(ReadAllText(occupied / "inside.txt"), "kept");
    EXPECT_EQ(EntriesIn(folder.Path()), 1) << "temporary file left behind";
}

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
    EXPECT_TRUE(EnsureDirectory(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    std::filesystem::path log = nested / "journal.txt";
    ASSERT_TRUE(AppendText(log, "one\n"));
    ASSERT_TRUE(AppendText(log, "two\n"));
    EXPECT_EQ(ReadAllText(log), "one\ntwo\n");

    EXPECT_FALSE(EnsureDirectory(log)) << "a file is not a folder";
    EXPECT_FALSE(AppendText(folder.Path() / "missing" / "log.txt", "x"));
}

}  // namespace
}  // namespace Engine
