// The command line of worbel-colors.
//
//     worbel-colors                              the game in a window (mouse and touch; escape goes back)
//     worbel-colors --headless --autoplay all    every world played by the autoplay child, offscreen
//     worbel-colors --autoplay Farm --out shots  one world, in a window, a screenshot per milestone
//     worbel-colors --fullscreen                 the game on the whole screen (F11 toggles)
//     worbel-colors --kiosk                      full screen for good; the back key and the desktop's close
//                                                never end it
//
// ParseAppOptions never exits: it fills `error` and returns false for an unknown option, a missing or
// malformed value, or a world that does not exist. World names are matched without regard to case and
// come back in their proper spelling; "all" expands to every world in menu order. A repeated --autoplay
// appends its worlds, so one run can play the worlds several times over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace StudioWorbel::WorbelColors::App {

// The four worlds, in the order of the menu's pages.
const std::vector<std::string>& WorldNames();

// Frame sizes the game takes (--size, a remembered window): below 64 pixels the UI cannot be laid out,
// above 8192 no GL frame buffer can hold it.
constexpr int kMinWindowSide = 64, kMaxWindowSide = 8192;
constexpr bool WindowSizeFits(int w, int h) {
    return w >= kMinWindowSide && w <= kMaxWindowSide && h >= kMinWindowSide && h <= kMaxWindowSide;
}

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool verbose = false;               // the game's own log lines on stderr, not only warnings and errors
    bool firstFrame = false;            // start, present the first frame and quit (start-up timing)
    bool firstDrawnFrame = false;       // the same, up to the first frame that draws more than its clear
    std::vector<std::string> autoplay;  // worlds to play; empty: a person plays
    std::string outDir;                 // screenshots at each milestone; empty: none
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --size was given: it wins over the remembered window size
    bool fullscreen = false;
    bool kiosk = false;  // full screen, no leaving it, no quitting but from inside the game
    uint64_t seed = 12345;
    std::string dataDir;   // persistent data (settings, album); empty: the platform default
    std::string language;  // a language code ("fr", "zh-Hant"); empty: the desktop's language
};

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error);

// The text printed by --help.
std::string AppUsage();

}  // namespace StudioWorbel::WorbelColors::App
