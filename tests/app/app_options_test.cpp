/*
 * Checks the command-line parser from both sides: accepted options must land in the right fields,
 * and refused ones must return false with a message that names the cause. Both tests go through
 * one helper that supplies the program name.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace StudioWorbel::WorbelColors::App {
namespace {

bool Parse(std::vector<const char*> args, AppOptions& options, std::string& error) {
    // The parser takes an argv-style array, so slot 0 must hold a program name or the first option
    // would take its place.
    args.insert(args.begin(), "worbel-colors");
    return ParseAppOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--autoplay", "farm", "--out", "shots", "--size", "320x180", "--seed",
                       "42", "--data-dir", "/tmp/d"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    // The world is typed in lower case but stored under its proper name.
    EXPECT_EQ(o.autoplay, std::vector<std::string>{"Farm"});
    EXPECT_EQ(o.outDir, "shots");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 180);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");

    EXPECT_TRUE(o.sizeGiven);
    EXPECT_FALSE(o.fullscreen);

    AppOptions all;
    ASSERT_TRUE(Parse({"--autoplay", "ALL"}, all, error));
    EXPECT_EQ(all.autoplay, WorldNames());
    EXPECT_FALSE(all.sizeGiven);
    AppOptions twice;
    // A repeated option adds to the list in the order given, with no merging of duplicates.
    ASSERT_TRUE(Parse({"--autoplay", "all", "--autoplay", "candy"}, twice, error));
    std::vector<std::string> expected = WorldNames();
    expected.push_back("Candy");
    EXPECT_EQ(twice.autoplay, expected);

    AppOptions screen;
    ASSERT_TRUE(Parse({"--fullscreen"}, screen, error));
    EXPECT_TRUE(screen.fullscreen);
    EXPECT_FALSE(screen.kiosk);
    AppOptions kiosk;
    ASSERT_TRUE(Parse({"--kiosk"}, kiosk, error));
    EXPECT_TRUE(kiosk.kiosk);
    // Only the kiosk option was passed, so the parser itself must set full screen.
    EXPECT_TRUE(kiosk.fullscreen) << "a kiosk is always full screen";
}

TEST(AppOptions, RefusesBadInputWithTheReason) {
    const struct {
        std::vector<const char*> args;
        const char* reason;
    } cases[] = {
        {{"--autoplay", "Moon"}, "unknown world \"Moon\""},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--size", "320"}, "--size wants"},
        {{"--size", "10x10"}, "--size wants"},
        {{"--size", "320x180x2"}, "--size wants"},
        {{"--seed", "-1"}, "--seed wants"},
        {{"--out", ""}, "--out needs a folder"},
        {{"--fast"}, "unknown option \"--fast\""},
    };
    // The reason is matched as a part of the message, so wording around it may change. An empty
    // folder and a missing value are separate cases with different messages.
    for (const auto& c : cases) {
        AppOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace StudioWorbel::WorbelColors::App
