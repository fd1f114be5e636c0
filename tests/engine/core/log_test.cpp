// Text from data files quoted in log lines is cut to a readable length, and no line grows without bound.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(Log, ClipCutsLongTextAtACharacterAndSaysHowLongItWas) {
    struct Case {
        std::string text;
        size_t max;
        std::string clipped;
    };
    const std::string e = "\xC3\xA9";  // é, two bytes
    const Case cases[] = {
        {"Red", 3, "Red"},
        {"Crimson", 3, "Cri... (7 bytes)"},
        {"ab" + e + "cd", 3, "ab... (6 bytes)"},  // not half of é
        {"ab" + e + "cd", 4, "ab" + e + "... (6 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Clip(c.text, c.max), c.clipped) << c.text;
}

TEST(Log, AHugeLineIsCutWhenWritten) {
    LogCapture capture;
    Log::Warning("colour " + std::string(1000000, 'q'));
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& line = capture.Lines()[0].text;
    EXPECT_LE(line.size(), Log::kMaxLineBytes + 32);
    EXPECT_EQ(line.rfind("colour qqq", 0), 0u);
    EXPECT_NE(line.find("(1000007 bytes)"), std::string::npos);
}

}  // namespace
}  // namespace Engine
