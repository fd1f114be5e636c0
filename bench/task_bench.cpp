// The frame-task pass with N tasks waiting one frame each, against two floors: a bare loop resuming the
// same number of std::coroutine_handles whose bodies do the same work on the same components, and a bare
// loop whose coroutines only count in their own frames (what a resume costs with nothing else around).
#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "bench/paired.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace Engine;

namespace {

class Waiter : public Component {
public:
    int steps = 0;
    Task Loop() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    // The body of the bare counters below, as a task.
    Task Count(int* sink) {
        int counted = 0;
        for (;;) {
            ++counted;
            *sink = counted;
            co_await NextFrame();
        }
    }

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

// The smallest coroutine that can be resumed once per frame.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareLoop(Waiter& waiter) {
    for (;;) {
        ++waiter.steps;
        co_await std::suspend_always{};
    }
}

Bare BareCounter(int* sink) {
    int steps = 0;
    for (;;) {
        ++steps;
        *sink = steps;
        co_await std::suspend_always{};
    }
}

// Frames of `rt` against one resume of every bare coroutine, paired; the bare frames are freed after.
void MeasurePass(benchmark::State& state, Runtime& rt, std::vector<std::coroutine_handle<>>& bare) {
    rt.Step(0.02f);
    // The subject is a whole frame (nothing else in it updates), so the figure is the pass plus the
    // frame's fixed cost: conservative.
    Bench::PairedResult result;
    for (auto _ : state) {
        result = Bench::RunPaired(
            21, bare.size() >= 100000 ? 5 : 40, [&] { rt.Step(0.02f); },
            [&] {
                for (std::coroutine_handle<> h : bare) h.resume();
                benchmark::ClobberMemory();
            });
    }
    for (std::coroutine_handle<> h : bare) h.destroy();
    Bench::Report(state, result);
    state.SetLabel("goal: ratio <= 3");
}

void BM_TaskPassAgainstBareResumeLoop(benchmark::State& state) {
    Log::SetQuiet(true);
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    // The floor's coroutines do the same work on the same components as the tasks.
    std::vector<std::coroutine_handle<>> bare;
    for (int i = 0; i < count; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartTask(w->Loop());
        bare.push_back(BareLoop(*w).handle);
    }
    MeasurePass(state, rt, bare);
}
BENCHMARK(BM_TaskPassAgainstBareResumeLoop)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The scheduler's own cost: tasks and bare coroutines with the same body, which touches nothing but its
// frame, allocated one after another (the tasks between their objects, as a scene creates them).
void BM_TaskPassAgainstBareCounters(benchmark::State& state) {
    Log::SetQuiet(true);
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    int sink = 0;
    for (int i = 0; i < count; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartTask(w->Count(&sink));
    }
    std::vector<std::coroutine_handle<>> bare;
    for (int i = 0; i < count; ++i) bare.push_back(BareCounter(&sink).handle);
    MeasurePass(state, rt, bare);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TaskPassAgainstBareCounters)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
