// The input system: folds the queued raw events into the frame's snapshot.
#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_events.h"

namespace Engine {
namespace {

struct Finger {
    int id = 0;
    Vec2 position;
    Vec2 previous;  // position at the previous frame's snapshot
    TouchPhase phase = TouchPhase::Began;
};

// queueMutex guards only the queue. The snapshot fields are read by the queries without a lock, so
// queries must not run on another thread while a snapshot is being taken.
struct InputState {
    std::mutex queueMutex;
    std::deque<RawInputEvent> queue;

    std::vector<Finger> fingers;  // order of going down
    // Public copy of fingers, rebuilt at the end of each snapshot.
    std::vector<Touch> touches;
    bool touchSeen = false;

    // held lasts until the release; down and up describe one frame only.
    std::array<bool, 3> held{}, down{}, up{};
    Vec2 mouse, mousePrevious, scroll;

    std::set<std::string> keysHeld, keysDown, keysUp;

    // Also drops queued events, so input pushed before a reset cannot reach a later frame. Held
    // keys and buttons are forgotten without an "up" being reported.
    void Reset() {
        std::lock_guard lock(queueMutex);
        queue.clear();
        fingers.clear();
        touches.clear();
        touchSeen = false;
        held = down = up = {};
        mouse = mousePrevious = scroll = {};
        keysHeld.clear();
        keysDown.clear();
        keysUp.clear();
    }
};

InputState& State() {
    static InputState state;
    return state;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The pointer is into s.fingers and is invalidated when a finger is added or erased.
Finger* FindFinger(InputState& s, int id) {
    for (Finger& f : s.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

bool IsLifted(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Applies one event; false when it would undo a change already made in this frame (a release after a
// press, or a press after a release, of the same finger, button or key): it then waits for the next frame.
bool Apply(InputState& s, const RawInputEvent& e) {
    using K = RawInputEvent::Kind;
    switch (e.kind) {
        case K::TouchDown: {
            s.touchSeen = true;
            Finger* f = FindFinger(s, e.fingerId);
            // The id was lifted in this frame; reusing it now would hide the Ended or Canceled
            // phase, so the new press waits.
            if (f && IsLifted(f->phase)) return false;
            // A second press of a finger that is still down counts as a move.
            if (f) {
                f->position = e.position;
                if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
                return true;
            }
            // previous starts equal to position, so a new finger has no movement behind it.
            s.fingers.push_back(Finger{e.fingerId, e.position, e.position, TouchPhase::Began});
            return true;
        }
        case K::TouchMove: {
            Finger* f = FindFinger(s, e.fingerId);
            if (!f || IsLifted(f->phase)) return true;  // a move of no live finger means nothing
            f->position = e.position;
            // Began outranks Moved, so a finger that lands and moves in one frame is still seen as
            // a new touch.
            if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
            return true;
        }
        case K::TouchUp:
        case K::TouchCancel: {
            Finger* f = FindFinger(s, e.fingerId);
            if (!f || IsLifted(f->phase)) return true;
            // The finger landed in this frame. Its release waits so that Began is visible for one
            // frame.
            if (f->phase == TouchPhase::Began) return false;
            f->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case K::MouseMove:
            s.mouse = e.position;
            return true;
        case K::MouseDown:
        case K::MouseUp: {
            // Unknown buttons are consumed by returning true; false would leave the event at the
            // front of the queue and block everything behind it for good.
            if (e.button < 0 || e.button >= 3) return true;
            const size_t b = static_cast<size_t>(e.button);
            const bool press = e.kind == K::MouseDown;
            if (press == s.held[b]) return true;            // already in that state
            // With a press and release queued together, the press sets down, the release finds
            // down set and returns false, and the next frame clears down so the release can set
            // up.
            if (press ? s.up[b] : s.down[b]) return false;  // undoes this frame's change
            s.held[b] = press;
            (press ? s.down : s.up)[b] = true;
            return true;
        }
        case K::MouseScroll:
            // Several scroll events in one frame add up.
            s.scroll = s.scroll + e.scroll;
            return true;
        case K::KeyDown:
        case K::KeyUp: {
            const std::string key = Lower(e.key);
            const bool press = e.kind == K::KeyDown;
            const bool isHeld = s.keysHeld.count(key) > 0;
            // This test comes before the deferral below, so repeats are consumed instead of
            // holding up the queue.
            if (press == isHeld) return true;  // key repeat, or a release of a key never pressed
            if (press ? s.keysUp.count(key) > 0 : s.keysDown.count(key) > 0) return false;
            if (press) {
                s.keysHeld.insert(key);
                s.keysDown.insert(key);
            } else {
                s.keysHeld.erase(key);
                s.keysUp.insert(key);
            }
            return true;
        }
    }
    return true;
}

void TakeSnapshot() {
    InputState& s = State();
    // What happened last frame is over: lifted fingers leave, the rest start the frame still.
    std::erase_if(s.fingers, [](const Finger& f) { return IsLifted(f.phase); });
    for (Finger& f : s.fingers) {
        // Taken before any event is applied, so the later delta covers exactly this frame's
        // movement.
        f.previous = f.position;
        f.phase = TouchPhase::Stationary;
    }
    // The one-frame flags have to be cleared before the queue is read, because Apply uses them to
    // decide what must wait. Otherwise a deferred release would be refused again every frame.
    s.down = s.up = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.scroll = {};
    s.mousePrevious = s.mouse;

    {
        // Folding stops at the first refused event and leaves it at the front. Everything behind
        // it waits too, even for other keys or fingers, which preserves the order of arrival.
        // Threads calling Push block until the folding is done.
        std::lock_guard lock(s.queueMutex);
        while (!s.queue.empty() && Apply(s, s.queue.front())) s.queue.pop_front();
    }

    s.touches.clear();
    for (Finger& f : s.fingers) {
        // A finger that moved and came back to its starting point within the frame counts as
        // still.
        if (f.phase == TouchPhase::Moved && f.position == f.previous) f.phase = TouchPhase::Stationary;
        // A finger landing at x = 10 and moving to 15 in the same frame reports position 15 and
        // delta 0. The next frame starts from 15, so those 5 pixels never appear as a delta.
        Vec2 delta = f.phase == TouchPhase::Began ? Vec2{} : f.position - f.previous;
        s.touches.push_back(Touch{f.id, f.position, delta, f.phase});
    }
}

// Ties the platform listener to the system's lifetime: attached on construction, detached on
// destruction with the id kept in listener_.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void OnFrameBegin() override { TakeSnapshot(); }

private:
    int listener_ = -1;
};

}  // namespace

// The SDL translation lives in sdl_input.cpp.
int AttachPlatformInput();
void DetachPlatformInput(int listener);

InputSystem::InputSystem() {
    listener_ = AttachPlatformInput();
}
InputSystem::~InputSystem() {
    DetachPlatformInput(listener_);
}

namespace {
// Input is read before every other system's frame work; the window pump (render system) runs first.
const bool kRegistered = [] {
    // Runs during static initialisation; kRegistered exists only to trigger these registrations.
    Runtime::RegisterSystemFactory(20, [](Runtime&) { return std::make_unique<InputSystem>(); });
    Runtime::RegisterLifetimeHooks([] { State().Reset(); }, [] { State().Reset(); });
    return true;
}();
}  // namespace

// ---- queue ----

void InputEvents::Push(const RawInputEvent& event) {
    InputState& s = State();
    // The lock lets events be pushed from a thread other than the one taking snapshots.
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(event);
}

// Right after a snapshot this is non-zero if an event was deferred.
size_t InputEvents::pendingCount() {
    InputState& s = State();
    std::lock_guard lock(s.queueMutex);
    return s.queue.size();
}

// ---- queries ----

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                                std::to_string(t.size()) + " touches)");
    return t[static_cast<size_t>(index)];
}

// Refers to the live list, which the next snapshot rebuilds; copy it to keep touches across
// frames.
const std::vector<Touch>& Input::touches() {
    return State().touches;
}
bool Input::touchSupported() {
    return State().touchSeen;
}

// A button outside 0 to 2 reads as not pressed, unlike a bad touch index, which throws.
static bool ButtonIn(const std::array<bool, 3>& a, int button) {
    return button >= 0 && button < 3 && a[static_cast<size_t>(button)];
}

bool Input::GetMouseButton(int button) {
    return ButtonIn(State().held, button);
}
bool Input::GetMouseButtonDown(int button) {
    return ButtonIn(State().down, button);
}
bool Input::GetMouseButtonUp(int button) {
    return ButtonIn(State().up, button);
}
Vec3 Input::mousePosition() {
    return {State().mouse.x, State().mouse.y, 0.0f};
}
Vec2 Input::mouseScrollDelta() {
    return State().scroll;
}

bool Input::GetKey(const std::string& name) {
    // Stored names are lowered in Apply, so lowering the query as well makes the comparison
    // case-insensitive.
    return State().keysHeld.count(Lower(name)) > 0;
}
bool Input::GetKeyDown(const std::string& name) {
    return State().keysDown.count(Lower(name)) > 0;
}
bool Input::GetKeyUp(const std::string& name) {
    return State().keysUp.count(Lower(name)) > 0;
}
// Held mouse buttons count as keys here.
bool Input::anyKey() {
    const InputState& s = State();
    return !s.keysHeld.empty() || s.held[0] || s.held[1] || s.held[2];
}
bool Input::anyKeyDown() {
    const InputState& s = State();
    return !s.keysDown.empty() || s.down[0] || s.down[1] || s.down[2];
}

int Input::pointerCount() {
    const InputState& s = State();
    if (!s.touches.empty()) return static_cast<int>(s.touches.size());
    // In the release frame held is already false, so up keeps the mouse pointer listed long enough
    // to report Ended.
    return s.held[0] || s.up[0] ? 1 : 0;
}

Touch Input::GetPointer(int index) {
    const InputState& s = State();
    if (!s.touches.empty()) return GetTouch(index);
    // Has to match the condition in pointerCount, or a counted pointer would throw here.
    if (index != 0 || !(s.held[0] || s.up[0]))
        throw std::out_of_range("Input::GetPointer: index " + std::to_string(index) + " out of range");
    Touch t;
    t.fingerId = kMouseFingerId;
    t.position = s.mouse;
    // As with a finger, the press frame reports no movement, even if the mouse jumped to the point
    // just before.
    t.deltaPosition = s.down[0] ? Vec2{} : s.mouse - s.mousePrevious;
    if (s.down[0])
        t.phase = TouchPhase::Began;
    else if (s.up[0])
        t.phase = TouchPhase::Ended;
    else
        t.phase = s.mouse == s.mousePrevious ? TouchPhase::Stationary : TouchPhase::Moved;
    return t;
}

// ---- injection ----

namespace {
// fill sets just the fields its kind uses; the rest keep their defaults. It runs before this
// returns, so callers can capture their parameters by reference.
void PushKind(RawInputEvent::Kind kind, auto fill) {
    RawInputEvent e;
    e.kind = kind;
    fill(e);
    InputEvents::Push(e);
}
}  // namespace

using K = RawInputEvent::Kind;
void InputInjector::TouchBegin(int id, Vec2 p) {
    PushKind(K::TouchDown, [&](auto& e) { e.fingerId = id, e.position = p; });
}
void InputInjector::TouchMove(int id, Vec2 p) {
    PushKind(K::TouchMove, [&](auto& e) { e.fingerId = id, e.position = p; });
}
// Carries no position: the finger ends where it was last seen.
void InputInjector::TouchEnd(int id) {
    PushKind(K::TouchUp, [&](auto& e) { e.fingerId = id; });
}
void InputInjector::TouchCancel(int id) {
    PushKind(K::TouchCancel, [&](auto& e) { e.fingerId = id; });
}
void InputInjector::MouseMove(Vec2 p) {
    PushKind(K::MouseMove, [&](auto& e) { e.position = p; });
}
void InputInjector::MouseDown(int b) {
    PushKind(K::MouseDown, [&](auto& e) { e.button = b; });
}
void InputInjector::MouseUp(int b) {
    PushKind(K::MouseUp, [&](auto& e) { e.button = b; });
}
void InputInjector::MouseScroll(Vec2 d) {
    PushKind(K::MouseScroll, [&](auto& e) { e.scroll = d; });
}
void InputInjector::KeyDown(const std::string& name) {
    PushKind(K::KeyDown, [&](auto& e) { e.key = Lower(name); });
}
void InputInjector::KeyUp(const std::string& name) {
    PushKind(K::KeyUp, [&](auto& e) { e.key = Lower(name); });
}
// All three events are queued at once, and Apply spreads them out: move and press in one snapshot,
// release in the next. If the button is already held, the press is ignored and only the release
// shows.
void InputInjector::Click(Vec2 p, int button) {
    MouseMove(p);
    MouseDown(button);
    MouseUp(button);
}

}  // namespace Engine
