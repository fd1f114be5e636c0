// FitWindow: where a window may go on the displays that are connected (private to the engine; the
// display backend asks it before it sizes or places the window).
//
// A window must fit: its size is cut to the usable area (the screen less panels and docks) of the
// display it goes to, and a remembered place is kept only when the window's middle lies on a display;
// the window is then moved just far enough to lie wholly inside that display's usable area. All sums are
// done in 64 bits, so any stored number (INT_MAX included) is judged, never wrapped.
//
//     WindowFit f = FitWindow(8192, 64, WindowPlace{-3456, 300}, displays);
//     // f.width == 1280 on a 1280 x 720 screen; f.placed, f.x == 0
#pragma once

#include <optional>
#include <vector>

namespace Engine {

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

struct DisplayArea {
    ScreenArea bounds;  // the whole display, in desktop coordinates
    ScreenArea usable;  // what windows may cover
};

struct WindowPlace {
    int x = 0, y = 0;
};

struct WindowFit {
    int width = 0, height = 0;
    bool placed = false;  // false: no place asked, or one off every display (the caller centres it)
    int x = 0, y = 0;
};

// The window of that size, at `place` when given, fitted to `displays` (the first one when no place
// decides). With no display known the size and place stand as asked.
WindowFit FitWindow(int width, int height, std::optional<WindowPlace> place,
                    const std::vector<DisplayArea>& displays);

}  // namespace Engine
