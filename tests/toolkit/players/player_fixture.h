// A minimal player family for the framework's tests: containers that make timed or looping players and
// record which container played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "support/engine_fixture.h"
#include "toolkit/players/controller.h"

namespace PlayerTesting {

// The static inside an inline function is one list shared by every source file that includes this
// header. It outlives a single test, so SetUp clears it.
inline std::vector<std::string>& Played() {
    static std::vector<std::string> played;
    return played;
}

class TestPlayer : public StudioWorbel::Tools::PlayerOf<int> {
public:
    bool loops = false;
    int updates = 0;
    int releasings = 0;
    bool throws = false;

    // A looping player reports -1, which the tests read as "no end"; otherwise this is the time
    // left.
    float Lifetime() const override { return loops ? -1.0f : lifetime; }
    void Updating() override {
        if (throws) throw std::runtime_error("player broke");
        ++updates;
        // The player counts itself down by the frame time: 0.5 s at 0.25 s a frame reaches zero on
        // the second update, and ReleaseCondition then holds. A looping player leaves its lifetime
        // untouched.
        if (!loops) lifetime -= Engine::Time::deltaTime();
    }
    bool ReleaseCondition() override { return lifetime <= 0.0f && !loops; }
    void Releasing() override { ++releasings; }
};

struct TestContainer : StudioWorbel::Tools::ContainerOf<TestPlayer> {
    float seconds = 1.0f;
    bool loops = false;
    bool empty = false;  // plays nothing

    std::shared_ptr<TestPlayer> Play(Engine::GameObject*) override {
        // Recorded before the empty check, so a container that makes no player still counts as
        // asked to play.
        Played().push_back(Id());
        if (empty) return nullptr;
        auto p = StudioWorbel::Tools::MakePlayer<TestPlayer>();
        p->lifetime = seconds;
        p->loops = loops;
        p->Hold();
        return p;
    }
    template <class V>
    void Fields(V& v) {
        Container::Fields(v);
        v("seconds", seconds);
        v("loops", loops);
        v("empty", empty);
    }
};

using TestControllerBase = StudioWorbel::Tools::ControllerOf<TestContainer, TestPlayer>;
class TestController : public TestControllerBase {
    ENGINE_OBJECT(TestController, TestControllerBase)
public:
    // Returns a reference into resources so a test can adjust the entry at once. Use it before the
    // next Add, which may move the entries.
    TestContainer& Add(const std::string& id, float seconds = 1.0f, bool loops = false) {
        TestContainer c;
        c.guid.value = id;
        c.seconds = seconds;
        c.loops = loops;
        resources.push_back(c);
        return resources.back();
    }
    size_t Live(const std::string& id) const { return GetPlayers(id).size(); }
};

// Runs the base set-up first, then empties the shared record and seeds the random generator with a
// fixed number, so that random draws repeat from run to run.
class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Played().clear();
        Engine::Random::InitState(7);
    }
    TestController* MakeController(const std::string& name = "controller") {
        return Engine::GameObject::Create(name)->AddComponent<TestController>();
    }
};

}  // namespace PlayerTesting
