#include "engine/platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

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
        // One byte written at the end (not ftruncate, which the browser build's C library cuts to 32 bits).
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, (off_t{8} << 30) - 1, SEEK_SET), (off_t{8} << 30) - 1);
        ASSERT_EQ(::write(fd, "", 1), 1);
        ::close(fd);
    }
    struct Case {
        std::filesystem::path path;
        std::uint64_t limit;
        const char* error;
    };
    const Case cases[] = {
        {exact, 15, "is larger than the 15 bytes allowed"},
        {huge, DataFileLimit::kJson, "is larger than the 67108864 bytes allowed"},
        {"/dev/zero", 1000, "is not a regular file"},
        {folder.Path() / "missing.json", 100, "not found"},
        {folder.Path() / "missing" / "deeper.json", 100, "not found"},
        {folder.Path(), 100, "is a folder"},
    };
    for (const Case& c : cases) {
        DataFileRead read = ReadDataFile(c.path, c.limit);
        EXPECT_FALSE(read) << c.path;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.path << ": " << read.error;
        EXPECT_TRUE(read.bytes.empty());
    }
}

// A FIFO put where a save or a cached manifest belongs: opening it for reading would wait for a writer
// for good, freezing the frame loop. It is refused at once; a late writer lets a blocked read go.
TEST(DataFile, RefusesAFifoWithoutWaitingForAWriter) {
    TempFolder folder;
    const auto fifo = folder.Path() / "Forest.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::future<DataFileRead> read =
        std::async(std::launch::async, [&] { return ReadDataFile(fifo, DataFileLimit::kJson); });
    const bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) ::close(::open(fifo.c_str(), O_WRONLY));  // unblock it so the test can end
    ASSERT_TRUE(answered) << "the read waited for a writer";
    const DataFileRead result = read.get();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("is not a regular file"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace Engine
