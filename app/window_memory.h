// WindowMemory: the game's window comes back as the player left it.
//
//     WindowChoice w = ChooseWindow(options);   // --size / --fullscreen / --kiosk first, then the stored
//                                               // settings, then 1280 x 720 in a window
//     ... Display::Open(w.width, w.height, false); ApplyWindowChoice(w);
//     runtime.AddSystem(std::make_unique<WindowKeys>(options.kiosk));
//
// The stored settings keys are "window.width", "window.height", "window.x", "window.y" (the windowed
// place, kept while full screen) and "window.fullscreen" (0 or 1). WindowKeys toggles full screen on F11
// (never in a kiosk, which stays full screen) and writes the keys whenever the window's place, size or
// full-screen state changed, so even a killed game opens where it was.
#pragma once

#include "app/app_options.h"
#include "engine/core/runtime.h"
#include "engine/gpu/display.h"

namespace StudioWorbel::WorbelColors::App {

struct WindowChoice {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hasPosition = false;
    int x = 0, y = 0;
};

WindowChoice ChooseWindow(const AppOptions& options);
// Places the open window and enters full screen as chosen.
void ApplyWindowChoice(const WindowChoice& choice);
// Stores the window's current state (and saves the settings file) when it differs from the stored one.
void RememberWindow();

class WindowKeys : public Engine::EngineSystem {
public:
    explicit WindowKeys(bool kiosk) : kiosk_(kiosk) {}
    void OnFrameEnd() override;
    void OnShutdown() override { RememberWindow(); }

private:
    bool kiosk_;
};

}  // namespace StudioWorbel::WorbelColors::App
