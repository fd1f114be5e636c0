// A whole frame (`Runtime::Step`) with N updating components against its floor: a plain loop making the
// same virtual calls (Update, then LateUpdate) over the same component objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace Engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0.0f;
    // Public here so the floor can call the same virtual functions directly.
    void Update() override { angle += 0.5f; }
    void LateUpdate() override { angle *= 0.999f; }
};

void BM_StepAgainstPlainVirtualLoop(benchmark::State& state) {
    Log::SetQuiet(true);
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    std::vector<Component*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(GameObject::Create("s")->AddComponent<Spinner>());
    rt.Step(0.02f);  // runs the starts
    // Through the base class, so the compiler cannot see which override runs.
    auto update = static_cast<void (Component::*)()>(&Spinner::Update);
    auto late = static_cast<void (Component::*)()>(&Spinner::LateUpdate);
    benchmark::DoNotOptimize(update);
    benchmark::DoNotOptimize(late);
    Bench::PairedResult result;
    for (auto _ : state) {
        result = Bench::RunPaired(
            21, count >= 100000 ? 5 : 40, [&] { rt.Step(0.02f); },
            [&] {
                for (Component* o : objects) (o->*update)();
                for (Component* o : objects) (o->*late)();
                benchmark::ClobberMemory();
            });
    }
    Bench::Report(state, result);
    state.SetLabel("goal: ratio <= " + std::string(count >= 100000 ? "2.5" : "2"));
}
BENCHMARK(BM_StepAgainstPlainVirtualLoop)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
