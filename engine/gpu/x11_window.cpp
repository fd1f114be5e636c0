/*
 * Queries the X server directly for a window's real size and for signs of a window manager. Both
 * queries get their X11 handles through Info; when that or the attributes request fails, or SDL
 * was built without X11, the answers fall back to SDL's size and to true.
 */
#include "engine/gpu/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace Engine::X11Window {

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
bool Info(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL requires the version to be filled in before the call. The subsystem test comes last
    // because info.x11 is only meaningful for an X11 window.
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}
#endif
}  // namespace

void DrawableSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    XWindowAttributes a;
    if (Info(window, info) && XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
        width = a.width;
        height = a.height;
        return;
    }
#endif
    SDL_GL_GetDrawableSize(window, &width, &height);
}

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    XWindowAttributes a;
    if (!Info(window, info) || !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a))
        return true;
    ::Display* d = info.info.x11.display;
    // An ICCCM window manager owns the WM_S<screen> selection; an EWMH one also names itself on the root.
    const std::string selection = "WM_S" + std::to_string(XScreenNumberOfScreen(a.screen));
    if (XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False)) != None) return true;
    // True means look up without creating: None shows that no client has ever used the name, so
    // the root cannot carry it.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Success alone proves nothing, since a missing property also returns it, with type None and
    // count 0.
    const bool named = XGetWindowProperty(d, a.root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                          &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return named;
#else
    (void)window;
    return true;
#endif
}

}  // namespace Engine::X11Window
