/*
 * Checks that a data file is read completely or refused with a reason. The reader takes a byte
 * limit and returns an object that converts to true on success and carries either the bytes or an
 * error text.
 */
#include "engine/platform/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/files.h"
#include "platform_test_support.h"

namespace Engine {
namespace {

using PlatformTest::TempFolder;

TEST(DataFile, ReadsWholeFilesWithinTheLimit) {
    TempFolder folder;
    const auto path = folder.Path() / "scene.json";
    ASSERT_TRUE(WriteAllTextAtomic(path, "{\"objects\": []}"));
    // The text is exactly 15 bytes long, so the limit itself is still allowed.
    DataFileRead read = ReadDataFile(path, 15);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.bytes, "{\"objects\": []}");
    ASSERT_TRUE(WriteAllTextAtomic(path, ""));
    EXPECT_TRUE(ReadDataFile(path, 0));
}

TEST(DataFile, RefusesWhatItShouldNotRead) {
    TempFolder folder;
    const auto exact = folder.Path() / "exact.json";
    ASSERT_TRUE(WriteAllTextAtomic(exact, std::string(16, 'x')));
    // A sparse 8 GB file: refused from its size alone, so this returns at once and allocates nothing.
    const auto huge = folder.Path() / "huge.json";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Sets the size without writing data. The shift is done in off_t because 8 << 30 =
        // 8589934592 does not fit in a 32-bit int.
        ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
        ::close(fd);
    }
    struct Case {
        std::filesystem::path path;
        std::uint64_t limit;
        // Part of the expected message; the loop searches for it, so the full text may also name
        // the path.
        const char* error;
    };
    // The 16-byte file is one byte over its limit. A missing file and a missing parent folder give
    // the same message.
    const Case cases[] = {
        {exact, 15, "is larger than the 15 bytes allowed"},
        {huge, DataFileLimit::kJson, "is larger than the 67108864 bytes allowed"},
        {"/dev/zero", 1000, "is larger than the 1000 bytes allowed"},  // no size: the read stops at the limit
        {folder.Path() / "missing.json", 100, "not found"},
        {folder.Path() / "missing" / "deeper.json", 100, "not found"},
        {folder.Path(), 100, "is a folder"},
    };
    for (const Case& c : cases) {
        DataFileRead read = ReadDataFile(c.path, c.limit);
        EXPECT_FALSE(read) << c.path;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.path << ": " << read.error;
        // A refused read hands back no partial content, even where reading had already begun.
        EXPECT_TRUE(read.bytes.empty());
    }
}

}  // namespace
}  // namespace Engine
