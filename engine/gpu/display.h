// Display: the process's one window and GL context.
//
// Nothing opens on its own: logic tests and tools that never render pay nothing. The app opens the display
// explicitly; a camera asked to render while none is open opens a headless one at the screen's size.
//
//   Display::Open(1280, 720, /*headless=*/false);  // a window when a display exists, else headless
//   Display::Open(640, 480, true);                  // SDL's offscreen driver (EGL on Mesa), no X needed
//
// Frames are always drawn into an offscreen frame buffer and then shown (blitted to the window), so the
// windowed and headless paths run the same GL code. When a window was asked for but no display can be
// opened, one line says so and the display opens headless instead.
//
// Full screen and placement: SetFullscreen switches the window to the desktop's full screen and back
// (logging "Display: full screen" or "Display: windowed");
// WindowedPlacement() is where the window sits and how big it is when not full screen (the last such
// place while it is), for the app to remember across runs; PlaceWindow moves it there (a place off every
// connected screen is ignored). With SetCloseRequestsIgnored(true) a close asked by the desktop (the
// window's close button, a quit key of the window manager) does nothing, and termination signals keep
// their default action instead of turning into a quit request: a kiosk ends only from inside the app.
//
// Window events: PumpEvents (called by the render system at the start of each frame) handles quit and
// resize itself and hands every event to the listeners, as a pointer to the backend's event record
// (an SDL_Event for the SDL backend): the input module casts it back in its own source file.
#pragma once

#include <functional>
#include <string>

namespace Engine {

class Display {
public:
    // True when a GL context is available afterwards. Opening again while open only resizes.
    static bool Open(int width, int height, bool headless);
    static void Close();
    static bool isOpen();
    static bool isHeadless();
    // Opens a headless context at the screen's size when none is open. False when even that fails.
    static bool EnsureContext();
    static void SetTitle(const std::string& title);

    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static void SetFullscreen(bool fullscreen);
    static bool isFullscreen();
    static Placement WindowedPlacement();
    static void PlaceWindow(int x, int y);
    static void SetCloseRequestsIgnored(bool ignored);
    // The window's size in window points (pixels differ on dense screens); false when no window is open.
    static bool WindowPointSize(int& width, int& height);

    // Polls window events; listeners get each one. Returns false once the window was asked to close.
    static bool PumpEvents();
    using EventListener = std::function<void(const void* backendEvent)>;
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);

    // Shows the finished frame (no-op headless apart from the swap).
    static void Present();
    // Waits until the GPU has finished every command so far (benchmarks, timing).
    static void Finish();
};

}  // namespace Engine
