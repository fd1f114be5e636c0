/*
 * Carries the window's size, place and full-screen state from one session to the next through the
 * stored settings. ChooseWindow turns options and settings into a WindowChoice before the window
 * opens, and ApplyWindowChoice needs it open. RememberWindow writes the state back at each frame's
 * end and at shutdown, under the same keys ChooseWindow reads.
 */
#include "app/window_memory.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"

namespace StudioWorbel::WorbelColors::App {

namespace {
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kFullscreen = "window.fullscreen";
}  // namespace

WindowChoice ChooseWindow(const AppOptions& options) {
    using Engine::StoredSettings;
    WindowChoice c;
    c.width = options.width;
    c.height = options.height;
    // The stored place is used only along with an accepted stored size: 800 x 600 from the options
    // over a stored 1600 x 900 at 40,60 leaves hasPosition false.
    if (!options.sizeGiven && StoredSettings::HasKey(kWidth) && StoredSettings::HasKey(kHeight)) {
        const int w = StoredSettings::GetInt(kWidth), h = StoredSettings::GetInt(kHeight);
        // A size out of range (a hand-edited or damaged store) is ignored rather than obeyed.
        if (WindowSizeFits(w, h)) {
            c.width = w;
            c.height = h;
            c.hasPosition = StoredSettings::HasKey(kX) && StoredSettings::HasKey(kY);
            c.x = StoredSettings::GetInt(kX);
            c.y = StoredSettings::GetInt(kY);
        }
    }
    // Independent of the size: a stored 1 still gives full screen when the options set a size.
    c.fullscreen = options.fullscreen || options.kiosk || StoredSettings::GetInt(kFullscreen, 0) == 1;
    return c;
}

void ApplyWindowChoice(const WindowChoice& choice) {
    if (choice.hasPosition) Engine::Display::PlaceWindow(choice.x, choice.y);
    if (choice.fullscreen) Engine::Display::SetFullscreen(true);
}

void RememberWindow() {
    using Engine::StoredSettings;
    if (!Engine::Display::isOpen() || Engine::Display::isHeadless()) return;
    const Engine::Display::Placement p = Engine::Display::WindowedPlacement();
    const int fullscreen = Engine::Display::isFullscreen() ? 1 : 0;
    // This runs every frame, so an unchanged window must return before Save. A missing full-screen
    // key reads as -1, which matches neither 0 nor 1, so the first call stores everything.
    if (StoredSettings::GetInt(kWidth, -1) == p.width && StoredSettings::GetInt(kHeight, -1) == p.height &&
        StoredSettings::GetInt(kX, -1) == p.x && StoredSettings::GetInt(kY, -1) == p.y &&
        StoredSettings::GetInt(kFullscreen, -1) == fullscreen)
        return;
    StoredSettings::SetInt(kWidth, p.width);
    StoredSettings::SetInt(kHeight, p.height);
    StoredSettings::SetInt(kX, p.x);
    StoredSettings::SetInt(kY, p.y);
    StoredSettings::SetInt(kFullscreen, fullscreen);
    StoredSettings::Save();
    Engine::Log::Info("Window remembered: " + std::to_string(p.width) + "x" + std::to_string(p.height) +
                      " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                      (fullscreen ? ", full screen" : ", windowed"));
}

void WindowKeys::OnFrameEnd() {
    if (Engine::Input::GetKeyDown("f11")) {
        if (!kiosk_) Engine::Display::SetFullscreen(!Engine::Display::isFullscreen());
    }
    // Tested every frame, not just on F11, so a kiosk that lost full screen some other way returns
    // to it before the state is stored.
    if (kiosk_ && !Engine::Display::isFullscreen()) Engine::Display::SetFullscreen(true);
    RememberWindow();
}

}  // namespace StudioWorbel::WorbelColors::App
