// Input events: the queue between the platform backends and the input system.
//
// For the window backend (engine/gpu/sdl_display.cpp): the input module already listens to
// Display::AddEventListener and translates SDL events itself (engine/input/sdl_input.cpp), so nothing
// has to call Push. A backend that does not go through Display listeners calls
// Engine::InputEvents::Push for each event it polls, already converted to pixels with a bottom-left
// origin and small finger ids. InputInjector pushes the same records.
//
// Events are consumed at the start of the next frame, in order.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace Engine {

struct RawInputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseScroll,
        KeyDown,
        KeyUp
    };
    Kind kind = Kind::MouseMove;
    int fingerId = 0;  // touches
    int button = 0;    // mouse buttons: 0 left, 1 right, 2 middle
    Vec2 position;     // touches and mouse moves: pixels, bottom-left origin
    Vec2 scroll;       // MouseScroll
    std::string key;   // keys, lower case
};

class InputEvents {
public:
    static void Push(const RawInputEvent& event);
    // Events still waiting for a frame.
    static size_t pendingCount();
};

}  // namespace Engine
