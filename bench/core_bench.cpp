// Engine core speed: component dispatch, frame tasks, scene loading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/task_scheduler.h"

using namespace Engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0.0f;
    // Public here so the baseline can call the same virtual functions directly.
    void Update() override { angle += 0.5f; }
    void LateUpdate() override { angle *= 0.999f; }
};

constexpr int kComponents = 10000;

void BM_FrameDispatch10kComponents(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    for (int i = 0; i < kComponents; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    rt.Step(0.02f);  // runs the starts
    for (auto _ : state) rt.Step(0.02f);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameDispatch10kComponents)->Unit(benchmark::kMicrosecond);

// The baseline: a plain loop of the same virtual calls over the same component objects.
void BM_PlainVirtualLoop10k(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    std::vector<Component*> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(GameObject::Create("s")->AddComponent<Spinner>());
    // Through the base class, so the compiler cannot see which override runs.
    auto update = static_cast<void (Component::*)()>(&Spinner::Update);
    auto late = static_cast<void (Component::*)()>(&Spinner::LateUpdate);
    benchmark::DoNotOptimize(update);
    benchmark::DoNotOptimize(late);
    for (auto _ : state) {
        for (Component* o : objects) (o->*update)();
        for (Component* o : objects) (o->*late)();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop10k)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
public:
    int steps = 0;
    Task Loop() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

void BM_TenThousandTasksWaitingOneFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    for (int i = 0; i < kComponents; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartTask(w->Loop());
    }
    rt.Step(0.02f);
    for (auto _ : state) rt.Step(0.02f);
    // Reported per task and frame.
    state.counters["ns_per_task"] = benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TenThousandTasksWaitingOneFrame)->Unit(benchmark::kMicrosecond);

class Payload : public Component {
    ENGINE_OBJECT(Payload, Component)
public:
    float speed = 1.0f;
    std::string label;
    Ref<GameObject> target;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("speed", speed);
        v("label", label);
        v("target", target);
    }
};

std::string BigScene(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += "{\"name\": \"obj" + std::to_string(i) + "\", \"id\": \"o" + std::to_string(i) +
             "\", \"position\": [1, 2, 3], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"Payload\", "
             "\"speed\": 2.5, \"label\": \"hello\", \"target\": \"#o" +
             std::to_string(i / 2) + "\"}]}";
    }
    return s + "]}";
}

void BM_LoadScene5000Objects(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    SceneManager::RegisterSceneText("Big", BigScene(5000));
    SceneManager::RegisterSceneText("Empty", "{\"objects\": []}");
    for (auto _ : state) {
        SceneManager::LoadScene("Big");
        rt.Step(0.02f);  // the load happens in this frame's activation phase
        state.PauseTiming();
        SceneManager::LoadScene("Empty");
        rt.Step(0.02f);
        state.ResumeTiming();
    }
    SceneManager::ClearRegisteredScenes();
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#include "engine/core/reflect.h"
ENGINE_REGISTER(Payload) {}
