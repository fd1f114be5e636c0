// A component that records its lifecycle moments, for the core tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace TestSupport {

extern std::vector<std::string> g_events;

class Recorder : public Engine::Component {
    ENGINE_OBJECT(Recorder, Engine::Component)
public:
    std::string label = "r";
    int value = 0;
    Engine::Ref<Engine::GameObject> other;
    Engine::Ref<Recorder> peer;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("label", label);
        v("value", value);
        v("other", other);
        v("peer", peer);
    }
    void Add(int amount) { value += amount; }

protected:
    void OnCreate() override { g_events.push_back(label + ".create"); }
    void OnEnable() override { g_events.push_back(label + ".enable"); }
    void OnStart() override { g_events.push_back(label + ".start"); }
    void Update() override { g_events.push_back(label + ".update"); }
    void LateUpdate() override { g_events.push_back(label + ".late"); }
    void OnDisable() override { g_events.push_back(label + ".disable"); }
    void OnDestroy() override { g_events.push_back(label + ".destroy"); }
    void OnQuit() override { g_events.push_back(label + ".quit"); }
};

}  // namespace TestSupport

#include "engine/core/events.h"

namespace TestSupport {
// Holds a designer event list, fired through its registered "Fire" operation.
class EventHolder : public Engine::Component {
    ENGINE_OBJECT(EventHolder, Engine::Component)
public:
    Engine::EventList onClick;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onClick", onClick);
    }
    void Fire() { onClick.Invoke(); }
};
}  // namespace TestSupport

namespace TestSupport {
// A designer field that shares its name with the entry's class key.
class Typed : public Engine::Component {
    ENGINE_OBJECT(Typed, Engine::Component)
public:
    int type = 0;
    int other = 0;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("type", type);
        v("other", other);
    }
};
}  // namespace TestSupport
