// The SDL2 backend of Display: one window (a hidden one on the offscreen driver when headless) and one GL 3.3
// core context, loaded through libepoxy, which resolves GL entry points for GLX and EGL alike.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/gpu/display.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/screen.h"
#include "engine/platform/application.h"
#include "engine/gpu/window_fit.h"
#include "engine/gpu/x11_window.h"

namespace Engine {

namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = true;
    bool closeRequested = false;
    bool closeIgnored = false;
    bool fullscreen = false;
    bool covering = false;           // "full screen" is a borderless window over the display (no WM)
    bool fullscreenRefused = false;  // full screen failed once: the game stays a window, asked no more
    Display::Placement windowed;
    int askedWidth = 0, askedHeight = 0;  // before the window was cut to the first screen
    std::vector<std::pair<int, Display::EventListener>> listeners;
    int nextListener = 1;
    std::vector<std::function<void()>> beforeClose;
    uint64_t generation = 0;
};
State& S() {
    static State s;
    return s;
}

std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b, u;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
        out.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    return out;
}

// The frame is drawn at the window's real drawable size, whatever was asked for.
void FollowDrawableSize() {
#ifdef __EMSCRIPTEN__
    return;  // the page sizes the canvas's drawing buffer (CSS size times devicePixelRatio) and the screen
#endif
    State& s = S();
    if (!s.window || s.headless) return;
    int w = 0, h = 0;
    X11Window::DrawableSize(s.window, w, h);
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
}

// Without a window manager nobody answers a full-screen request (SDL would report the display's size
// while the window keeps its own): the window itself covers the display, borderless.
bool CoverDisplay(bool cover) {
    State& s = S();
    SDL_Rect b{0, 0, 0, 0};
    if (cover && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(s.window), 0), &b) != 0)
        return false;
    SDL_SetWindowBordered(s.window, cover ? SDL_FALSE : SDL_TRUE);
    if (cover) {
        SDL_SetWindowPosition(s.window, b.x, b.y);
        SDL_SetWindowSize(s.window, b.w, b.h);
        SDL_RaiseWindow(s.window);
    }
    s.covering = cover;
    return true;
}

bool HasDisplayEnvironment() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool TryOpen(int width, int height, bool headless, std::string& error) {
    State& s = S();
    // The hint overrides SDL_VIDEODRIVER, so the choice is ours and deliberate either way.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, headless ? "offscreen" : "", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    s.askedWidth = width;
    s.askedHeight = height;
    if (!headless) {
        // A window larger than the screen would hang off it (and cost a frame of that size).
        const WindowFit fit = FitWindow(width, height, std::nullopt, Displays());
        if (fit.width != width || fit.height != height)
            Log::Info("Display: " + std::to_string(width) + "x" + std::to_string(height) +
                      " does not fit the screen, the window opens at " + std::to_string(fit.width) + "x" +
                      std::to_string(fit.height));
        width = fit.width;
        height = fit.height;
    }
    s.window = SDL_CreateWindow("Worbel Colors", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!s.window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!headless) SDL_GL_SetSwapInterval(1);
    SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
    s.windowed.width = width;
    s.windowed.height = height;
    s.headless = headless;
    s.closeRequested = false;
    ++s.generation;
    return true;
}
}  // namespace

bool Display::Open(int width, int height, bool headless) {
    State& s = S();
    if (width < 1) width = Screen::width();
    if (height < 1) height = Screen::height();
    if (s.window) {
        SDL_SetWindowSize(s.window, width, height);
        Screen::SetSize(width, height);
        return true;
    }
    std::string error;
    if (!headless) {
        if (!HasDisplayEnvironment()) {
            Log::Warning("No display found (DISPLAY and WAYLAND_DISPLAY are unset): rendering headless");
            headless = true;
        } else if (!TryOpen(width, height, false, error)) {
            Log::Warning("No display could be opened (" + error + "): rendering headless");
            headless = true;
        }
    }
    if (headless && !TryOpen(width, height, true, error)) {
        Log::Error("Could not open a headless GL context: " + error);
        return false;
    }
    if (!s.headless) {
        FollowDrawableSize();
    } else {
        Screen::SetSize(width, height);
    }
    Log::Info(std::string("Display: ") + (s.headless ? "headless" : "window") + " " +
              std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Display::Close() {
    State& s = S();
    if (!s.window) return;
    for (auto& f : s.beforeClose) f();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Display::isOpen() {
    return S().window != nullptr;
}
bool Display::isHeadless() {
    return S().window == nullptr || S().headless;
}
bool Display::EnsureContext() {
    return isOpen() || Open(Screen::width(), Screen::height(), true);
}

void Display::SetTitle(const std::string& title) {
    if (S().window) SDL_SetWindowTitle(S().window, title.c_str());
}

bool Display::PumpEvents() {
    State& s = S();
    if (!s.window) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            if (!s.closeIgnored) {
                s.closeRequested = true;
                Application::Quit();
            }
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                   !s.headless) {
            if (!s.fullscreen) SDL_GetWindowSize(s.window, &s.windowed.width, &s.windowed.height);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED && !s.headless &&
                   !s.fullscreen) {
            s.windowed.x = e.window.data1;
            s.windowed.y = e.window.data2;
        }
        // Copy: a listener may remove itself.
        auto listeners = s.listeners;
        for (auto& [id, fn] : listeners) fn(&e);
    }
    // Also between size events: a window manager may resize the window after SDL reported the size it
    // asked for (entering full screen), and without one the size SDL reports never comes.
    FollowDrawableSize();
    return !s.closeRequested;
}

void Display::SetFullscreen(bool fullscreen) {
    State& s = S();
    if (!s.window || s.headless || fullscreen == s.fullscreen) return;
    if (fullscreen && s.fullscreenRefused) return;
    if (fullscreen) {
        SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
        SDL_GetWindowSize(s.window, &s.windowed.width, &s.windowed.height);
    }
    const bool cover = s.covering || (fullscreen && !X11Window::HasWindowManager(s.window));
    if (cover ? !CoverDisplay(fullscreen)
              : SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen could not be ") + (fullscreen ? "entered" : "left") + " (" +
                     SDL_GetError() + (fullscreen ? "): the game stays in a window" : ")"));
        // Once: a kiosk asks again every frame.
        if (fullscreen) s.fullscreenRefused = true;
        return;
    }
    s.fullscreen = fullscreen;
    if (!fullscreen) {
        // Back to the window as it was: not every desktop restores it (a bare X server keeps the full size).
        const Display::Placement back = s.windowed;
        SDL_SetWindowSize(s.window, back.width, back.height);
        SDL_SetWindowPosition(s.window, back.x, back.y);
    }
    FollowDrawableSize();
    Log::Info(!fullscreen  ? "Display: windowed"
              : s.covering ? "Display: full screen (no window manager: a borderless window covers the screen)"
                           : "Display: full screen");
}

bool Display::isFullscreen() {
    return S().fullscreen;
}

Display::Placement Display::WindowedPlacement() {
    return S().windowed;
}

void Display::PlaceWindow(int x, int y) {
    State& s = S();
    if (!s.window || s.headless) return;
    // Only a place whose middle lies on a connected screen: a remembered place on a monitor that is gone
    // would leave the window out of sight. The window is cut and moved to lie inside that screen.
    // Judged at the size asked for: the screen it was left on may be larger than the first one.
    const WindowFit fit = FitWindow(s.askedWidth, s.askedHeight, WindowPlace{x, y}, Displays());
    if (!fit.placed) {
        Log::Info("Display: the place " + std::to_string(x) + "," + std::to_string(y) +
                  " is off every screen, the window stays centred");
        return;
    }
    if (fit.width != s.windowed.width || fit.height != s.windowed.height) {
        SDL_SetWindowSize(s.window, fit.width, fit.height);
        s.windowed.width = fit.width;
        s.windowed.height = fit.height;
    }
    SDL_SetWindowPosition(s.window, fit.x, fit.y);
    s.windowed.x = fit.x;
    s.windowed.y = fit.y;
}

void Display::SetCloseRequestsIgnored(bool ignored) {
    S().closeIgnored = ignored;
    // Asked before the video subsystem starts, SDL leaves SIGINT and SIGTERM alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, ignored ? "1" : "0");
}

bool Display::WindowPointSize(int& width, int& height) {
    if (!S().window) return false;
    SDL_GetWindowSize(S().window, &width, &height);
    return true;
}

int Display::AddEventListener(EventListener listener) {
    State& s = S();
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

void Display::RemoveEventListener(int id) {
    auto& l = S().listeners;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

void Display::Present() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

void Display::Finish() {
    if (S().context) glFinish();
}

void GlContext::OnBeforeClose(std::function<void()> fn) {
    S().beforeClose.push_back(std::move(fn));
}
bool GlContext::IsCurrent() {
    return S().context != nullptr;
}
uint64_t GlContext::Generation() {
    return S().generation;
}

}  // namespace Engine
