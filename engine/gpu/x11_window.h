// What SDL does not tell about a window on X11 (private to the display backend).
//
// SDL reports the size it asked for: entering full screen without a window manager, it reports the
// display's size while the X window keeps its old one, since nobody answers the request. These ask the X
// server itself. On any other video driver (Wayland, offscreen) they answer from SDL.
#pragma once

struct SDL_Window;

namespace Engine::X11Window {

// The window's drawable size as the X server has it (SDL_GL_GetDrawableSize elsewhere).
void DrawableSize(SDL_Window* window, int& width, int& height);
// Whether a window manager runs on the window's screen (always true off X11, where the compositor is
// the window manager).
bool HasWindowManager(SDL_Window* window);

}  // namespace Engine::X11Window
