/*
 * Drives per-frame callbacks through CoroutineHolder and records who was called, in which order. A
 * callback stays listed while it returns true; returning false, throwing, being released or losing
 * its target takes it off the list. The holder's loop runs on a scene object, while the list of
 * callbacks outlives that object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/coroutine_holder.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

// Shared by the tickers of all tests, so SetUp empties it before each test.
std::vector<std::string> g_calls;

// A per-frame callback owner: stays for `frames` calls, or throws on its first call.
class MiscTicker : public Component {
    ENGINE_OBJECT(MiscTicker, Component)
public:
    std::string label;
    int frames = 1;
    bool fails = false;
    // The label is recorded before the throw, so a failing ticker still shows up once. With frames
    // = 2 the first call returns true and the second false, which gives two calls.
    bool Tick() {
        g_calls.push_back(label);
        if (fails) throw std::runtime_error(label + " broke");
        return --frames > 0;
    }
    // A new Poolable is built on each call, so finding duplicates and releasing have to go by the
    // bound target and method.
    Poolable AsPoolable() { return Poolable::Bind(this, &MiscTicker::Tick); }
};
ENGINE_REGISTER(MiscTicker) {}

class ToolkitHolder : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    MiscTicker* Ticker(const std::string& label, int frames, bool fails = false) {
        auto* t = GameObject::Create(label)->AddComponent<MiscTicker>();
        t->label = label;
        t->frames = frames;
        t->fails = fails;
        return t;
    }
};

TEST_F(ToolkitHolder, CallbacksRunOncePerFrameUntilTheyLeaveOrFail) {
    MiscTicker* a = Ticker("a", 2);
    MiscTicker* b = Ticker("b", 1, /*fails*/ true);
    MiscTicker* c = Ticker("c", 3);
    CoroutineHolder::HoldPoolable(a->AsPoolable());
    CoroutineHolder::HoldPoolable(a->AsPoolable());  // already listed
    CoroutineHolder::HoldPoolable(Poolable());       // empty
    CoroutineHolder::HoldPoolable(b->AsPoolable());
    CoroutineHolder::HoldPoolable(c->AsPoolable());
    EXPECT_EQ(CoroutineHolder::poolableCount(), 3u);
    EXPECT_TRUE(g_calls.empty()) << "no direct first call";

    Frames(4);
    // Frame one calls a, b and c, and b drops out by throwing; frame two calls a for the last time
    // and c; frame three calls c alone; frame four finds nobody.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "a", "c", "c"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Coroutine Catcher :\nb broke"));
    EXPECT_EQ(CoroutineHolder::poolableCount(), 0u);
    EXPECT_TRUE(CoroutineHolder::running()) << "the loop stays alive with nothing to call";
}

TEST_F(ToolkitHolder, ReleasedOrDestroyedTargetsAreNoLongerCalled) {
    MiscTicker* kept = Ticker("kept", 100);
    MiscTicker* released = Ticker("released", 100);
    MiscTicker* destroyed = Ticker("destroyed", 100);
    for (MiscTicker* t : {kept, released, destroyed}) CoroutineHolder::HoldPoolable(t->AsPoolable());
    EXPECT_TRUE(CoroutineHolder::ReleasePoolable(released->AsPoolable()));
    EXPECT_FALSE(CoroutineHolder::ReleasePoolable(released->AsPoolable()));
    // Destroyed without being released first: the holder notices the dead target itself, logs an
    // error and drops the entry, while the other ticker goes on.
    Object::Destroy(destroyed->gameObject());
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"kept", "kept"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Coroutine Catcher :\n"));
    EXPECT_EQ(CoroutineHolder::poolableCount(), 1u);
}

TEST_F(ToolkitHolder, LoopStartsAgainAfterTheHolderIsDestroyed) {
    CoroutineHolder::HoldPoolable(Ticker("first", 100)->AsPoolable());
    Frame();
    Object::Destroy(CoroutineHolder::Instance()->gameObject());
    Frame();
    EXPECT_FALSE(CoroutineHolder::running());
    g_calls.clear();
    // Holding a new callback brings the loop back. The ticker "first" is called again without
    // being held a second time, because its entry survived the holder.
    CoroutineHolder::HoldPoolable(Ticker("second", 100)->AsPoolable());
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
