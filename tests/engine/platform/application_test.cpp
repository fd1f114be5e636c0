/*
 * Tests how Application works out its data and assets folders, the system language, the quit
 * request and the frame rate. Its settings are static, so a value set in one test is still there
 * in the next; the tests clear what they depend on, and most clear what they set. Folders and
 * language are looked up again on each call, which lets a test change one environment variable
 * through a ScopedEnv and see the answer move. Sources are added from the weakest to the strongest
 * while the weaker ones stay set, so each step proves that the new one wins.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform_test_support.h"
#include "support/process_folder.h"

namespace Engine {
namespace {

using PlatformTest::ScopedEnv;
using PlatformTest::TempFolder;

TEST(Application, PersistentDataPathPrecedenceFlagEnvXdgHome) {
    TempFolder root;
    std::string home = root.Str() + "/home";
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    ScopedEnv dataEnv("WORBEL_DATA_DIR", std::nullopt);
    Application::SetPersistentDataPath("");

    // With no override and neither variable set, the path is built from HOME. The test never makes
    // this folder, so the directory check holds only because asking for the path creates it.
    std::string fromHome = home + "/.local/share/worbel-colors";
    EXPECT_EQ(Application::PersistentDataPath(), fromHome);
    EXPECT_TRUE(std::filesystem::is_directory(fromHome));
    {
        // An empty variable counts as unset. Taken literally it would give "/worbel-colors" at the
        // root of the disk.
        ScopedEnv emptyXdg("XDG_DATA_HOME", "");
        EXPECT_EQ(Application::PersistentDataPath(), fromHome);
    }
    // The application's folder name is appended here, and the slash at the end of the value must
    // not be doubled: "/xdg/" becomes "/xdg/worbel-colors".
    ScopedEnv xdg("XDG_DATA_HOME", root.Str() + "/xdg/");
    EXPECT_EQ(Application::PersistentDataPath(), root.Str() + "/xdg/worbel-colors");

    // This variable names the data folder itself, so no "worbel-colors" is appended. XDG_DATA_HOME
    // is still set and loses.
    ScopedEnv data("WORBEL_DATA_DIR", root.Str() + "/env/");
    EXPECT_EQ(Application::PersistentDataPath(), root.Str() + "/env");

    // The explicit setting beats both variables. Both slashes at the end are cut, and the missing
    // parent "flag" is made along with "nested".
    Application::SetPersistentDataPath(root.Str() + "/flag/nested//");
    std::string fromFlag = Application::PersistentDataPath();
    EXPECT_EQ(fromFlag, root.Str() + "/flag/nested");
    EXPECT_TRUE(std::filesystem::is_directory(fromFlag));

    // An empty string removes the setting rather than choosing an empty path, so the environment
    // decides again.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::PersistentDataPath(), root.Str() + "/env");
}

// Whatever ran the test binary, its data folder (and HOME) are a throw-away folder of this process only, so
// the user's own settings, saves and photos are never opened and two runs at once share nothing.
TEST(Application, TestProcessesGetAThrowAwayDataFolderOfTheirOwn) {
    // An override left by another test would hide the environment the process was started with,
    // which is what this test looks at.
    Application::SetPersistentDataPath("");
    const std::filesystem::path own = TestSupport::ProcessFolder();
    ASSERT_FALSE(own.empty());
    // The dashes on both sides make the match exact: process 123 must not be satisfied by a folder
    // made for 1234.
    EXPECT_NE(own.filename().string().find("-" + std::to_string(::getpid()) + "-"), std::string::npos);
    EXPECT_EQ(Application::PersistentDataPath(), (own / "data").string());
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::filesystem::path(home), own / "home");
    EXPECT_EQ(std::filesystem::temp_directory_path(), own / "tmp");
}

TEST(Application, AssetsPathOverrides) {
    ScopedEnv assetsEnv("WORBEL_ASSETS_DIR", std::nullopt);
    Application::SetAssetsPath("");
    // The bare WORBEL_ASSETS_DIR is a macro holding the path fixed at build time; the quoted one
    // is the environment variable. The macro is the last resort.
    EXPECT_EQ(Application::AssetsPath(), WORBEL_ASSETS_DIR);
    EXPECT_EQ(Application::ResourcesPath(), std::string(WORBEL_ASSETS_DIR) + "/resources");

    ScopedEnv fromEnv("WORBEL_ASSETS_DIR", "/opt/worbel/assets/");
    EXPECT_EQ(Application::AssetsPath(), "/opt/worbel/assets");
    // ResourcesPath follows whatever AssetsPath currently is, so the setter moves both, and
    // clearing it below brings the variable back.
    Application::SetAssetsPath("/srv/assets");
    EXPECT_EQ(Application::ResourcesPath(), "/srv/assets/resources");
    Application::SetAssetsPath("");
    EXPECT_EQ(Application::AssetsPath(), "/opt/worbel/assets");
}

TEST(Application, LanguageOfLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // The encoding after "." and the modifier after "@" do not matter, nor does letter case. For
    // Chinese the region or script picks the variant, and a bare "zh" stays general. "C" and
    // "POSIX" count as English, while an unknown, empty or one-letter name gives Unknown.
    const Case cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"de_DE", SystemLanguage::German},
        {"pt_BR.utf8", SystemLanguage::Portuguese},
        {"zh_CN@pinyin", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"ja_JP", SystemLanguage::Japanese},
        {"nl", SystemLanguage::Dutch},
        {"EN_us", SystemLanguage::English},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"f", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageName(Application::LanguageOfLocale(c.locale)), SystemLanguageName(c.language))
            << c.locale;
}

TEST(Application, SystemLanguageFollowsLocaleVariablesAndOverride) {
    Application::ClearSystemLanguage();
    // The machine running the test has locale variables of its own, so they are removed before the
    // Unknown case can hold.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", std::nullopt);
    ScopedEnv language("LANGUAGE", std::nullopt);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Unknown);

    ScopedEnv langSet("LANG", "es_ES.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Spanish);
    // LANG is still Spanish here, so Italian shows that LC_MESSAGES outranks it; LC_ALL then
    // outranks both, unless it is empty.
    ScopedEnv messagesSet("LC_MESSAGES", "it_IT.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Italian);
    {
        ScopedEnv allEmpty("LC_ALL", "");
        EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Italian);
    }
    ScopedEnv allSet("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Japanese);

    Application::SetSystemLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Russian);
    EXPECT_EQ(SystemLanguageName(Application::SystemLanguage()), "Russian");
    Application::ClearSystemLanguage();
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Japanese);
}

TEST(Application, QuitCallsHandlerWithoutRecursion) {
    int calls = 0;
    Application::ResetQuitRequest();
    // The handler holds a reference to the local counter, so it must be removed before this test
    // returns.
    Application::SetQuitHandler([&] {
        ++calls;
        Application::Quit();  // a handler that quits again must not loop
    });
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetQuitRequest();
    EXPECT_FALSE(Application::IsQuitRequested());

    // Without a handler, Quit still records the request; the count staying at 1 shows that the old
    // handler is gone.
    Application::SetQuitHandler(nullptr);
    Application::Quit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetQuitRequest();
}

TEST(Application, FrameRateAndDeviceText) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Zero is stored as -1, the same value as when no target was set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), -1);

    EXPECT_FALSE(Application::IsEditor());
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_TRUE(Application::OperatingSystem().starts_with("Linux ")) << Application::OperatingSystem();
    std::string model = Application::DeviceModel();
    EXPECT_FALSE(model.empty());
    EXPECT_NE(model.back(), '\n');
}

}  // namespace
}  // namespace Engine
