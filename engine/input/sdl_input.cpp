// SDL backend of the input system: window events from Display's listeners, as raw input events.
//
// SDL's touch->mouse and mouse->touch synthesis is switched off, and synthetic mouse events that still
// arrive are dropped, so that one tap is never seen both as a touch and as a click.
#include <SDL.h>

#include <cctype>
#include <unordered_map>

#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/input/input_events.h"

namespace Engine {
namespace {

// SDL finger ids are arbitrary 64-bit values; the game wants the small ids of a phone: first free from 0.
std::unordered_map<SDL_FingerID, int>& FingerIds() {
    static std::unordered_map<SDL_FingerID, int> ids;
    return ids;
}

int SmallId(SDL_FingerID finger, bool create) {
    auto& ids = FingerIds();
    if (auto it = ids.find(finger); it != ids.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : ids)
            if (v == id) taken = true;
        if (!taken) break;
    }
    ids[finger] = id;
    return id;
}

// Window coordinates (top-left origin, window points) to frame pixels (bottom-left origin). The display
// has one window, so the event's window id needs no look-up.
Vec2 WindowToPixels(int x, int y) {
    float sx = 1.0f, sy = 1.0f;
    int ww = 0, wh = 0;
    if (Display::WindowPointSize(ww, wh) && ww > 0 && wh > 0) {
        sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
        sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    }
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

std::string KeyName(const SDL_Keysym& key) {
    if (key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(key.sym);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int Button(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

void Translate(const SDL_Event& ev) {
    using K = RawInputEvent::Kind;
    RawInputEvent e;
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = ev.type == SDL_FINGERDOWN;
            e.fingerId = SmallId(ev.tfinger.fingerId, down);
            if (e.fingerId < 0) return;
            e.kind = down ? K::TouchDown : ev.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
            e.position = {ev.tfinger.x * static_cast<float>(Screen::width()),
                          (1.0f - ev.tfinger.y) * static_cast<float>(Screen::height())};
            if (ev.type == SDL_FINGERUP) FingerIds().erase(ev.tfinger.fingerId);
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.kind = K::MouseMove;
            e.position = WindowToPixels(ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            e.button = Button(ev.button.button);
            if (e.button < 0) return;
            // The button's own position first, so a click lands where it was made.
            RawInputEvent move;
            move.kind = K::MouseMove;
            move.position = WindowToPixels(ev.button.x, ev.button.y);
            InputEvents::Push(move);
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            break;
        }
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            e.kind = K::MouseScroll;
            e.scroll = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) return;
            e.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            e.key = KeyName(ev.key.keysym);
            break;
        default:
            return;
    }
    InputEvents::Push(e);
}

}  // namespace

int AttachPlatformInput() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    FingerIds().clear();
    return Display::AddEventListener(
        [](const void* event) { Translate(*static_cast<const SDL_Event*>(event)); });
}

void DetachPlatformInput(int listener) {
    if (listener >= 0) Display::RemoveEventListener(listener);
    FingerIds().clear();
}

}  // namespace Engine
