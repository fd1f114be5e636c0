// The real game on bare X servers (no window manager, as a kiosk is usually set up): full screen and a
// kiosk cover a 2560 x 1440 screen with the whole picture; a remembered window that does not fit the
// screen comes back on it; SIGTERM ends the game at once, also while its first frame is drawn.
// Screenshots stay in <build>/tests/real-window-fullscreen*/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "real_window_session.h"

namespace {

std::filesystem::path OutDir(const std::string& name) {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / name;
}

bool Near(uint8_t v, int target) {
    return v + 14 > target && v < target + 14;
}
// The grown-ups' button's grey and the arrows' yellow.
bool ButtonGrey(uint8_t r, uint8_t g, uint8_t b) {
    return Near(r, 108) && Near(g, 117) && Near(b, 125);
}
bool ArrowYellow(uint8_t r, uint8_t g, uint8_t b) {
    return r > 230 && g > 160 && g < 205 && b < 60;
}

TEST(RealWindowFullScreen, FullScreenAndKioskCoverABareScreenWithEveryButton) {
    constexpr int kW = 2560, kH = 1440;
    RealWindowSession s(OutDir("real-window-fullscreen"), kW, kH);
    ASSERT_TRUE(s.displayReady()) << s.error();
    for (const std::string mode : {"--fullscreen", "--kiosk"}) {
        ASSERT_TRUE(s.StartGame(OutDir("real-window-fullscreen") / ("data" + mode), {mode}));
        ASSERT_TRUE(s.WaitForLog("Display: full screen", 60.0)) << s.LogText();
        // The menu at twice its reference size: the grown-ups' button in the screen's top-right corner
        // (150 x 128 units, 16 from the edges), the arrows at both sides.
        Shot shot;
        int grey = 0;
        for (int i = 0; i < 120 && grey < 30000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            shot = s.Screenshot("menu" + mode);
            grey = shot.ok() ? shot.Count(kW - 32 - 300, 32, kW - 32, 32 + 256, ButtonGrey) : 0;
        }
        EXPECT_GE(grey, 30000) << mode << ": the grown-ups' button is not in the screen's corner";
        EXPECT_GT(shot.Count(0, 400, 400, 1040, ArrowYellow), 20000) << mode << ": no left arrow";
        EXPECT_GT(shot.Count(kW - 400, 400, kW, 1040, ArrowYellow), 20000) << mode << ": no right arrow";
        int x = -1, y = -1, w = 0, h = 0;
        ASSERT_TRUE(s.WindowGeometry(x, y, w, h));
        EXPECT_EQ(x, 0) << mode;
        EXPECT_EQ(y, 0) << mode;
        EXPECT_EQ(w, kW) << mode;
        EXPECT_EQ(h, kH) << mode;
        s.KillGame();
    }
}

// Window sizes and places stored by hand (or by a game that ran on a larger screen).
void Remember(const std::filesystem::path& data, int width, int height, int x, int y) {
    const std::string before = Engine::Application::PersistentDataPath();
    Engine::StoredSettings::Close();
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::StoredSettings::SetInt("window.width", width);
    Engine::StoredSettings::SetInt("window.height", height);
    Engine::StoredSettings::SetInt("window.x", x);
    Engine::StoredSettings::SetInt("window.y", y);
    Engine::StoredSettings::Close();
    Engine::Application::SetPersistentDataPath(before);
}

TEST(RealWindowFullScreen, ARememberedWindowTooLargeForTheScreenComesBackOnItAndSigtermEndsItAtOnce) {
    const std::filesystem::path out = OutDir("real-window-fullscreen-fit");
    RealWindowSession s(out);
    ASSERT_TRUE(s.displayReady()) << s.error();
    struct Case {
        int width, height, x, y;
    } cases[] = {{8192, 64, -3456, 300}, {8192, 8192, 0, 0}, {800, 600, 2147483647, 0}};
    int run = 0;
    for (const Case& c : cases) {
        const std::filesystem::path data = out / ("data" + std::to_string(++run));
        Remember(data, c.width, c.height, c.x, c.y);
        ASSERT_TRUE(s.StartGame(data, {"--verbose"}));  // no --size: the remembered window
        ASSERT_TRUE(s.WaitForLog("Display: window", 60.0)) << s.LogText();
        // A quit asked while the first frame is drawn is honoured at the next frame: well within the seconds
        // an unfitted 8192 x 8192 frame took, also when a sanitizer build's first frame is slow.
        constexpr double kQuitSeconds = 4.0;
        EXPECT_TRUE(s.TerminateGame(kQuitSeconds))
            << c.width << "x" << c.height << " did not end within " << kQuitSeconds << " s";

        ASSERT_TRUE(s.StartGame(data, {"--verbose"}));
        int x = 0, y = 0, w = 0, h = 0;
        bool fits = false;
        for (int i = 0; i < 100 && !fits; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            fits = s.WindowGeometry(x, y, w, h) && x >= 0 && y >= 0 && x + w <= RealWindowSession::WIDTH &&
                   y + h <= RealWindowSession::HEIGHT;
        }
        EXPECT_TRUE(fits) << c.width << "x" << c.height << " at " << c.x << "," << c.y << ": the window is "
                          << w << "x" << h << " at " << x << "," << y;
        s.KillGame();
    }
}

}  // namespace
