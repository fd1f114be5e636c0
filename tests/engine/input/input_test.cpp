// Input snapshot: frame timing of presses and releases, touch phases, mouse as touch, keys.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_events.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

class InputTest : public EngineTest {};

// Injected events are queued, and a release is held back if its press was taken in the same frame.
// Events behind it wait too, which keeps their order. Frame 1 takes the mouse press, frame 2 the
// mouse release and the key press, and frame 3 the key release. Key names match regardless of
// case.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
    InputInjector::MouseMove({10, 20});
    InputInjector::MouseDown(0);
    InputInjector::MouseUp(0);
    InputInjector::KeyDown("Escape");
    InputInjector::KeyUp("escape");
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec3{10, 20, 0}));
    // The key's release was queued after the mouse release, so it waits too.
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_FALSE(Input::GetKeyUp("escape"));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp("ESCAPE"));
    // By the fourth frame the queue is drained, and the one-frame release flag has gone as well.
    Frame();
    EXPECT_FALSE(Input::GetKey("escape"));
    EXPECT_FALSE(Input::GetKeyUp("escape"));
    EXPECT_EQ(InputEvents::pendingCount(), 0u);
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    InputInjector::TouchBegin(0, {100, 100});
    InputInjector::TouchEnd(0);  // same frame: deferred
    InputInjector::TouchBegin(1, {300, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);  // finger 1 waits behind the deferred release
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Finger 0 was reported as Ended for one frame and then dropped, so finger 1 moves down to
    // index 0. An index is a position in the current list and not a finger id. The delta is (310 -
    // 300, 305 - 300) = (10, 5).
    InputInjector::TouchMove(1, {310, 305});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 1);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{10, 5}));
    // A frame without events turns the finger Stationary and resets its delta, so the last
    // movement is not counted twice.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    // A cancelled touch, like an ended one, stays visible for one frame with its final phase.
    // After that, index 0 is out of range and GetTouch() throws.
    InputInjector::TouchCancel(1);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_TRUE(Input::touchSupported());
}

// The pointer list shows real fingers when there are some, and otherwise the mouse while its
// button is in use. touchCount() leaves the mouse out, so both lists are checked.
TEST_F(InputTest, MouseStandsInForTouchOnlyWithoutFingers) {
    InputInjector::MouseMove({50, 60});
    InputInjector::MouseDown(0);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);  // touches stay real fingers only
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_EQ(Input::GetPointer(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetPointer(0).phase, TouchPhase::Began);
    InputInjector::MouseMove({70, 60});
    Frame();
    EXPECT_EQ(Input::GetPointer(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetPointer(0).deltaPosition, (Vec2{20, 0}));
    // The mouse button is still held here, yet the finger is the single pointer reported.
    InputInjector::TouchBegin(0, {5, 5});
    Frame();
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_EQ(Input::GetPointer(0).fingerId, 0);  // a finger replaces the mouse
    InputInjector::TouchEnd(0);
    // The first frame reports the finger's end and the second drops it. The mouse, still held, can
    // then act as the pointer again and report its own release.
    Frames(2);
    InputInjector::MouseUp(0);
    Frame();
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_EQ(Input::GetPointer(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::pointerCount(), 0);
}

TEST_F(InputTest, KeyDownOnceWhileHeldAndRepeatsIgnored) {
    InputInjector::KeyDown("space");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::anyKeyDown());
    InputInjector::KeyDown("space");  // auto-repeat
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::anyKeyDown());
    // The second release has no press to match. If it were kept, GetKeyUp() would be true again
    // one frame later.
    InputInjector::KeyUp("space");
    InputInjector::KeyUp("space");
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("space"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, StateDoesNotLeakIntoTheNextRuntime) {
    InputInjector::MouseDown(0);
    InputInjector::KeyDown("a");
    Frame();
    // No frame follows this event, so it is still queued when the runtime goes. The test thus
    // covers both held state and pending events.
    InputInjector::TouchBegin(0, {1, 1});
    // Resetting first destroys the old runtime before the new one is built. A direct assignment
    // would construct the new one while the old was still alive.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey("a"));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
