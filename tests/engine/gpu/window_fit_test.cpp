// Remembered window sizes and places against the displays there are: cut to the usable area, moved
// inside it, refused when off every display; stored extremes are judged in 64 bits, never wrapped.
#include <gtest/gtest.h>

#include <climits>

#include "engine/gpu/window_fit.h"

using namespace Engine;

namespace {

TEST(WindowFit, SizesAndPlacesFitTheDisplayTheyAreOn) {
    const DisplayArea laptop{{0, 0, 1280, 720}, {0, 0, 1280, 720}};
    // A panel of 32 pixels at the top of a 1920 x 1080 screen, a second screen to its right.
    const DisplayArea desk{{0, 0, 1920, 1080}, {0, 32, 1920, 1048}};
    const DisplayArea side{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        std::vector<DisplayArea> displays;
        int width, height;
        std::optional<WindowPlace> place;
        WindowFit expected;
    } cases[] = {
        {"a wide remembered window comes back on screen",
         {laptop},
         8192,
         64,
         WindowPlace{-3456, 300},
         {1280, 64, true, 0, 300}},
        {"a huge window without a place is cut to the screen",
         {laptop},
         8192,
         8192,
         std::nullopt,
         {1280, 720, false, 0, 0}},
        {"a window that fits stays where it was",
         {laptop},
         800,
         600,
         WindowPlace{100, 50},
         {800, 600, true, 100, 50}},
        {"a place hanging over the edge moves inside",
         {laptop},
         800,
         600,
         WindowPlace{700, 300},
         {800, 600, true, 480, 120}},
        {"the panel is not covered", {desk, side}, 800, 600, WindowPlace{100, 0}, {800, 600, true, 100, 32}},
        {"the second screen has its own size",
         {desk, side},
         1600,
         900,
         WindowPlace{2000, 100},
         {1280, 900, true, 1920, 100}},
        {"a place on a screen that is gone is refused",
         {laptop},
         800,
         600,
         WindowPlace{-5000, 100},
         {800, 600, false, 0, 0}},
        {"the largest stored x is refused, not wrapped",
         {laptop},
         800,
         600,
         WindowPlace{INT_MAX, 0},
         {800, 600, false, 0, 0}},
        {"so is the smallest y", {laptop}, 8192, 8192, WindowPlace{0, INT_MIN}, {1280, 720, false, 0, 0}},
    };
    for (const Case& c : cases) {
        const WindowFit f = FitWindow(c.width, c.height, c.place, c.displays);
        EXPECT_EQ(f.width, c.expected.width) << c.what;
        EXPECT_EQ(f.height, c.expected.height) << c.what;
        EXPECT_EQ(f.placed, c.expected.placed) << c.what;
        if (c.expected.placed) {
            EXPECT_EQ(f.x, c.expected.x) << c.what;
            EXPECT_EQ(f.y, c.expected.y) << c.what;
        }
    }
}

}  // namespace
