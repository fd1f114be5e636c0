// A virtual X display with the real game in a window on it, driven like a person would: real mouse
// clicks through xdotool, screenshots through xwd. For the end-to-end test of the windowed game.
//
//     RealWindowSession s(outDir);                 // starts Xvfb (its own display number, -displayfd)
//     s.StartGame(dataDir);                        // build/app/worbel-colors, logging to outDir
//     s.WaitForLog("Start Painting Object1", 60);  // a line of the game's log, within seconds
//     s.Click(640, 300);                           // a left click at window pixel (x, y)
//     Shot shot = s.Screenshot("painted");         // the screen, also kept as outDir/painted.png
//     s.KillGame();                                // SIGKILL, as a device that kills the app
//
// Everything started is stopped (by its process id) when the session ends.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
    bool ok() const { return width > 0; }
    // Pixels inside [x0, x1) x [y0, y1) for which `test(r, g, b)` holds.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

class RealWindowSession {
public:
    static constexpr int WIDTH = 1280, HEIGHT = 720;

    // The virtual screen is screenWidth x screenHeight, with no window manager on it.
    explicit RealWindowSession(std::filesystem::path outDir, int screenWidth = WIDTH,
                               int screenHeight = HEIGHT);
    ~RealWindowSession();

    // Empty when Xvfb, xdotool and xwd are all there; otherwise which one is missing.
    static std::string MissingTool();
    bool displayReady() const { return display_ >= 0; }
    const std::string& error() const { return error_; }

    bool StartGame(const std::filesystem::path& dataDir, const std::vector<std::string>& extraArgs = {});
    void KillGame();
    // SIGTERM, as a desktop that ends a session does; true when the game ended within `seconds`.
    bool TerminateGame(double seconds);
    bool gameRunning() const;
    // True once the game's log holds a line containing `text` (at least `count` of them).
    bool WaitForLog(const std::string& text, double seconds, int count = 1);
    int LogCount(const std::string& text) const;
    std::string LogText() const;
    bool Click(int x, int y);
    // A key press (xdotool key names: "F11", "Escape") sent to the game's window.
    bool Key(const std::string& key);
    // The game window's place and size on the screen; false while it has none.
    bool WindowGeometry(int& x, int& y, int& width, int& height);
    bool MoveWindow(int x, int y);
    Shot Screenshot(const std::string& name);

private:
    pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::filesystem::path& out, const std::filesystem::path& err, int keepFd = -1);
    int RunTool(const std::vector<std::string>& argv, const std::filesystem::path& out = "/dev/null");
    std::string GameWindow();

    std::filesystem::path outDir_;
    std::filesystem::path gameLog_;
    pid_t xvfb_ = -1, game_ = -1;
    int display_ = -1;
    int gameRuns_ = 0;
    std::string error_;
};
