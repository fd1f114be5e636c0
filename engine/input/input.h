// Input: the frame's snapshot of touches, mouse and keys.
//
// The input system takes the snapshot at the start of each frame (before any Update), so every component
// sees the same state for the whole frame:
//
//     if (Input::GetMouseButtonDown(0)) Press(Input::mousePosition());
//     for (int i = 0; i < Input::touchCount(); ++i) { Touch t = Input::GetTouch(i); ... }
//     if (Input::GetKeyDown("escape")) Back();          // "escape" is also the system back key
//
// Positions are in pixels with the origin at the bottom-left of the screen. Finger ids are small
// integers: the first finger down is 0, and an id is reused once its finger is lifted. A touch reports
// Ended or Canceled in the frame it is lifted and is gone the frame after.
//
// A press and its release never land in the same frame: when both arrive between two frames, the press
// is reported now and the release (with everything queued after it) in the next frame, so "went down"
// and "went up" are each seen once.
//
// The mouse stands in for touch where code wants one list of pointers: pointerCount()/GetPointer() give
// the touches, or, when no finger is down, the left mouse button as a touch with fingerId kMouseFingerId.
// touchCount() itself only counts real fingers, so code that reads touches and then the mouse never sees
// one press twice. (The window backend also switches off the platform's touch<->mouse synthesis.)
//
// Keys are named in lower case as the platform names them: "escape", "space", "return", "a", "left",
// "left shift"... Names are compared case-insensitively; the device back key is reported as "escape".
//
// InputInjector feeds synthetic events through the very path of real ones (tests, the autoplay demo).
// Injected events take effect at the next frame's snapshot:
//
//     InputInjector::TouchBegin(0, {100, 200});   Frame();   // touch 0 Began at (100, 200)
//     InputInjector::TouchEnd(0);                 Frame();   // Ended
//     InputInjector::MouseMove({10, 10}); InputInjector::MouseDown(0); InputInjector::MouseUp(0);
//     Frame();   // button went down           Frame();   // went up
//
// All state is reset when a runtime starts or stops.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, bottom-left origin
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMouseFingerId = -1;

    static int touchCount();
    // Touches in the order their fingers went down. Throws std::out_of_range for a bad index.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();  // true once any touch was seen (or injected)

    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();  // z is 0
    static Vec2 mouseScrollDelta();

    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool anyKey();
    static bool anyKeyDown();  // a key or a mouse button went down this frame

    // Touches, or the left mouse button as a touch when no finger is down (see above).
    static int pointerCount();
    static Touch GetPointer(int index);
};

class InputInjector {
public:
    static void TouchBegin(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchEnd(int fingerId);
    static void TouchCancel(int fingerId);
    static void MouseMove(Vec2 position);
    static void MouseDown(int button);
    static void MouseUp(int button);
    static void MouseScroll(Vec2 delta);
    static void KeyDown(const std::string& name);
    static void KeyUp(const std::string& name);
    // Press and release at one point over two frames' worth of events (a tap or click).
    static void Click(Vec2 position, int button = 0);
};

}  // namespace Engine
