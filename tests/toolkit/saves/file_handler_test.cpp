/*
 * Checks reading and writing of whole files as text or bytes, inside a temporary folder and with
 * the log captured. A missing file reads as empty without an error, whereas a failed write returns
 * false and logs one. Text can replace or append, and bytes become the whole content. Replacing
 * puts a new file in the place of the old one, so a reader that already has the old file open
 * keeps its complete content.
 */
#include "toolkit/saves/file_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/platform/platform_test_support.h"

using StudioWorbel::Tools::FileHandler;

namespace {

class FileHandlerTest : public testing::Test {
protected:
    std::string File(const std::string& name) const { return (folder.Path() / name).string(); }
    // Lists every name in the folder, so a leftover temporary file would show up in the count.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    PlatformTest::TempFolder folder;
    Engine::LogCapture log;
};

}  // namespace

TEST_F(FileHandlerTest, MissingFilesReadEmptyWithoutError) {
    EXPECT_EQ(FileHandler::ReadFile(File("none.txt")), "");
    EXPECT_TRUE(FileHandler::ReadBytes(File("none.bin")).empty());
    EXPECT_EQ(FileHandler::ReadFile(folder.Str()), "") << "a folder is not a file";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileHandlerTest, TextReplacesOrAppends) {
    const std::string path = File("notes.txt");
    // The first content is longer than its replacement on purpose: writing over it in place would
    // leave its tail behind.
    EXPECT_TRUE(FileHandler::WriteFile(path, "first line, rather long\n", false));
    EXPECT_TRUE(FileHandler::WriteFile(path, "short\n", false));
    EXPECT_EQ(FileHandler::ReadFile(path), "short\n") << "replacing leaves nothing of the longer content";
    EXPECT_TRUE(FileHandler::WriteFile(path, "more\n", true));
    EXPECT_EQ(FileHandler::ReadFile(path), "short\nmore\n");
    EXPECT_TRUE(FileHandler::WriteFile(File("new.txt"), "created", true));
    EXPECT_EQ(FileHandler::ReadFile(File("new.txt")), "created") << "appending creates a missing file";
    EXPECT_EQ(Entries().size(), 2u) << "no temporary file is left behind";
}

TEST_F(FileHandlerTest, BytesBecomeTheWholeContent) {
    const std::string path = File("data.bin");
    EXPECT_TRUE(FileHandler::WriteFile(path, std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(FileHandler::WriteFile(path, std::vector<std::uint8_t>{0xFF, 0, 0x7F}));
    EXPECT_EQ(FileHandler::ReadBytes(path), (std::vector<std::uint8_t>{0xFF, 0, 0x7F}));
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    // An empty buffer still counts as a successful write and leaves a file of zero bytes.
    EXPECT_TRUE(FileHandler::WriteFile(path, std::vector<std::uint8_t>{}));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(FileHandlerTest, ByteOrderMarkIsDroppedOnReadAndNeverWritten) {
    const std::string path = File("bom.txt");
    // The first three bytes are the UTF-8 byte order mark, followed by h and a two-byte é. Text
    // reading returns the last three bytes, while byte reading returns all six.
    ASSERT_TRUE(FileHandler::WriteFile(path, std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}));
    EXPECT_EQ(FileHandler::ReadFile(path), "h\xC3\xA9");
    EXPECT_EQ(FileHandler::ReadBytes(path).size(), 6u) << "bytes are read as they are";
    ASSERT_TRUE(FileHandler::WriteFile(path, "\xC3\xA9t\xC3\xA9", false));
    EXPECT_EQ(FileHandler::ReadBytes(path), (std::vector<std::uint8_t>{0xC3, 0xA9, 't', 0xC3, 0xA9}));
}

TEST_F(FileHandlerTest, ReplacingSwapsInANewFileRatherThanRewritingTheOldOne) {
    const std::string path = File("save.json");
    ASSERT_TRUE(FileHandler::WriteFile(path, "old content", false));
    // The stream must be opened before the second write and read only after it, since the test
    // depends on it still pointing at the replaced file.
    std::ifstream reader(path, std::ios::binary);  // opened on the old file
    ASSERT_TRUE(FileHandler::WriteFile(path, "new", false));
    std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "old content") << "a reader of the old file never sees a truncated or mixed content";
    EXPECT_EQ(FileHandler::ReadFile(path), "new");
}

TEST_F(FileHandlerTest, FailedWritesReportFalseAndLog) {
    const std::string inMissingFolder = File("missing/save.txt");
    EXPECT_FALSE(FileHandler::WriteFile(inMissingFolder, "x", false));
    EXPECT_FALSE(FileHandler::WriteFile(inMissingFolder, "x", true));
    EXPECT_FALSE(FileHandler::WriteFile(inMissingFolder, std::vector<std::uint8_t>{1}));
    // A failed write must not create the missing folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(File("missing")));
    // One error for each of the three writes: replace, append and bytes.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cannot write " + inMissingFolder));
}
