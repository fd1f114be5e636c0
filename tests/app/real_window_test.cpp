// The real game in a real window: on a virtual X display, mouse clicks go through the menu into the
// Forest, pick blue on the palette and paint the tree's crown; a screenshot of the screen shows the blue.
// The game is then killed (SIGKILL, as a device kills an app) and started again: the Forest opens
// where it was, crown still blue. Screenshots and the game's logs go to the test process's own folder
// (support/process_folder.h), which is kept when a test fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "real_window_session.h"
#include "support/process_folder.h"

namespace {

// Window pixels of the controls at 1280 x 720 (the canvas reference size, so one unit is one pixel).
constexpr int kPlayX = 640, kPlayY = 720 - 24 - 95;  // the shown world's play button, bottom centre
constexpr int kBlueX = 601, kBlueY = 720 - 14 - 48;  // the fifth colour button of the bar
constexpr int kObjectX = 640, kObjectY = 360;        // the first object, at the centre of its stop

bool StrongBlue(uint8_t r, uint8_t g, uint8_t b) {
    return b > 150 && r < 90 && g < 170 && b > g + 50;
}

// Blue pixels around the object being painted. The click lands on the fox's body (about 3,500 of them at
// this size) or, as the fox looks around, on its muzzle (about 1,100); before the click there are none.
constexpr int kPaintedPixels = 800;
int BlueAroundCentre(const Shot& shot) {
    return shot.Count(420, 80, 860, 450, StrongBlue);
}

// Clicks the play button until the level reports its colouring (the button shows once the menu has
// unfolded its first page), then waits for the opening flight to end in Paint.
bool OpenForest(RealWindowSession& s, const std::string& colouringLine) {
    for (int i = 0; i < 30 && s.LogCount("Colouring of Forest") == 0; ++i) {
        s.Click(kPlayX, kPlayY);
        s.WaitForLog("Colouring of Forest", 2.0);
    }
    return s.WaitForLog(colouringLine, 5.0) && s.WaitForLog("Start Painting Object1", 90.0);
}

TEST(RealWindow, ClicksPaintTheFirstObjectAndAKilledGameReopensItPainted) {
    const std::filesystem::path out = TestSupport::ProcessFolder() / "real-window";
    RealWindowSession s(out);
    ASSERT_TRUE(s.displayReady()) << s.error();
    const std::filesystem::path data = out / "data";

    ASSERT_TRUE(s.StartGame(data));
    ASSERT_TRUE(OpenForest(s, "Colouring of Forest starts fresh")) << s.LogText();
    const Shot before = s.Screenshot("1-level-opened");
    ASSERT_TRUE(before.ok());

    // The palette slides in after the flight; on a busy machine the first click can land before it is there.
    for (int i = 0; i < 10 && s.LogCount("Selected : Blue") == 0; ++i) {
        s.Click(kBlueX, kBlueY);
        s.WaitForLog("Selected : Blue", 2.0);
    }
    ASSERT_TRUE(s.WaitForLog("Selected : Blue", 20.0)) << s.LogText();
    s.Click(kObjectX, kObjectY);
    ASSERT_TRUE(s.WaitForLog("Mix : Blue = Blue + White", 20.0)) << s.LogText();
    // The flood takes about a second of game time; a slow machine gets longer.
    Shot painted;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        painted = s.Screenshot("2-object-painted");
        if (painted.ok() && BlueAroundCentre(painted) > BlueAroundCentre(before) + kPaintedPixels) break;
    }
    ASSERT_TRUE(painted.ok());
    EXPECT_GT(BlueAroundCentre(painted), BlueAroundCentre(before) + kPaintedPixels)
        << "blue pixels before " << BlueAroundCentre(before) << ", after " << BlueAroundCentre(painted);

    s.KillGame();
    ASSERT_TRUE(s.StartGame(data));
    ASSERT_TRUE(OpenForest(s, "Colouring of Forest continues: 0 of 6 objects finished, painting Object1"))
        << s.LogText();
    Shot reopened;
    for (int i = 0; i < 20; ++i) {
        reopened = s.Screenshot("3-reopened-after-kill");
        if (reopened.ok() && BlueAroundCentre(reopened) > BlueAroundCentre(before) + kPaintedPixels) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_GT(BlueAroundCentre(reopened), BlueAroundCentre(before) + kPaintedPixels)
        << "blue pixels before painting " << BlueAroundCentre(before) << ", after the restart "
        << BlueAroundCentre(reopened);
}

}  // namespace

namespace {

// The window comes back at the size and place it was left (also after SIGKILL); F11 switches full screen
// on and off; in a kiosk neither F11 nor the back key on the menu ends it, while without one the back
// key on the menu quits.
TEST(RealWindow, TheWindowIsRememberedF11TogglesFullScreenAndAKioskStays) {
    const std::filesystem::path out = TestSupport::ProcessFolder() / "real-window-placement";
    RealWindowSession s(out);
    ASSERT_TRUE(s.displayReady()) << s.error();
    const std::filesystem::path data = out / "data";
    int x = 0, y = 0, w = 0, h = 0;
    auto waitForWindow = [&] {
        for (int i = 0; i < 300; ++i) {
            if (s.WindowGeometry(x, y, w, h)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };

    ASSERT_TRUE(s.StartGame(data, {"--size", "800x600"}));
    ASSERT_TRUE(waitForWindow());
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    ASSERT_TRUE(s.MoveWindow(100, 50));
    ASSERT_TRUE(s.WaitForLog("Display: window", 30.0));
    s.Key("F11");
    EXPECT_TRUE(s.WaitForLog("Display: full screen", 30.0)) << s.LogText();
    s.Key("F11");
    EXPECT_TRUE(s.WaitForLog("Display: windowed", 30.0)) << s.LogText();
    // The kill comes only once the game says it stored the place it is to come back to.
    EXPECT_TRUE(s.WaitForLog("Window remembered: 800x600 at 100,50, windowed", 30.0)) << s.LogText();
    s.KillGame();

    ASSERT_TRUE(s.StartGame(data, {"--fullscreen"}));  // no --size: the remembered window
    ASSERT_TRUE(s.WaitForLog("Display: full screen", 60.0)) << s.LogText();
    s.Key("F11");
    ASSERT_TRUE(s.WaitForLog("Display: windowed", 30.0)) << s.LogText();
    ASSERT_TRUE(waitForWindow());
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // Without a kiosk the back key on the menu asks, and the question's door asks a grown-up: clicking it
    // never ends the game by itself. The question (800 x 680 units, drawn at 0.625 in this 800 x 600 window
    // at 100, 50) has its door right of the big play button, in the row under its title.
    constexpr int kDoorX = 100 + 400 + 158 * 5 / 8, kDoorY = 50 + 300 + 4 * 5 / 8;
    for (int i = 0; i < 10 && s.gameRunning(); ++i) {
        s.Key("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        s.Click(kDoorX, kDoorY);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(s.gameRunning())
        << "escape on the menu, then the question's door, leaves only through the gate";
    s.KillGame();

    // A data folder of its own, so the kiosk opens at the screen's size and the play button is where the
    // first test clicks it.
    const std::filesystem::path kioskData = out / "kiosk-data";
    std::filesystem::remove_all(kioskData);
    ASSERT_TRUE(s.StartGame(kioskData, {"--kiosk"}));
    ASSERT_TRUE(s.WaitForLog("Display: full screen", 60.0)) << s.LogText();
    // The keys count only on the menu, where the back key would otherwise ask to quit.
    ASSERT_TRUE(s.WaitForLog("Main menu shown", 60.0)) << "the kiosk never reached the menu\n" << s.LogText();
    for (int i = 0; i < 5; ++i) {
        s.Key("Escape");
        s.Key("F11");
    }
    // Keys and clicks are handled in order: once a later click has opened the Forest, the game has seen them.
    EXPECT_TRUE(OpenForest(s, "Colouring of Forest")) << "the kiosk stopped answering\n" << s.LogText();
    EXPECT_TRUE(s.gameRunning()) << "a kiosk survives the back key";
    EXPECT_EQ(s.LogCount("Display: windowed"), 0) << "a kiosk never leaves full screen";
}

}  // namespace
