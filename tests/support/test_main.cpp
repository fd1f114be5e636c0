/*
 * Runs the tests linked with it inside a private temp folder. main first lets GoogleTest take its
 * own flags, then MakeProcessFolder creates the folders and points the environment at them, and
 * RUN_ALL_TESTS follows, so code under test reads the redirected variables. The path travels
 * through s_folder: ProcessFolder hands it to tests and to main, which deletes the folder after a
 * pass and keeps it after a failure.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "support/process_folder.h"

namespace TestSupport {
namespace {
std::filesystem::path s_folder;
}

const std::filesystem::path& ProcessFolder() {
    return s_folder;
}

}  // namespace TestSupport

namespace {

bool MakeProcessFolder() {
    std::error_code error;
    // Read before TMPDIR is redirected below, since this call honours TMPDIR on POSIX.
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    std::string pattern = (temp / ("worbel-test-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in the string's own buffer, so pattern holds the real name only
    // from here on; folder must be copied after it.
    if (!::mkdtemp(pattern.data())) return false;
    const std::filesystem::path folder = pattern;
    const std::filesystem::path home = folder / "home";
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path tmp = folder / "tmp";
    std::filesystem::create_directories(tmp, error);
    std::filesystem::create_directories(home / ".local" / "share", error);
    std::filesystem::create_directories(home / ".config", error);
    std::filesystem::create_directories(home / ".cache", error);
    std::filesystem::create_directories(data, error);
    if (error) return false;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");  // saved photos go to this home's Pictures, never the user's
    ::setenv("WORBEL_DATA_DIR", data.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Set last, so ProcessFolder stays empty if an earlier step gave up.
    TestSupport::s_folder = folder;
    return true;
}

}  // namespace

// Tests capture what they assert on; the rest of the log would only drown the failures.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!MakeProcessFolder()) {
        std::fprintf(stderr, "cannot make a data folder for this test process under the temp folder\n");
        return 1;
    }
    Engine::Log::SetQuiet(true);
    const int result = RUN_ALL_TESTS();
    if (result != 0) {
        std::fprintf(stderr, "the test process's folder (logs, screenshots) is kept: %s\n",
                     TestSupport::ProcessFolder().c_str());
        return result;
    }
    // With an error_code, a failed clean-up neither throws nor changes the result of the tests.
    std::error_code error;
    std::filesystem::remove_all(TestSupport::ProcessFolder(), error);
    return result;
}
