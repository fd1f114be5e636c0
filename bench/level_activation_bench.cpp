// The frame that activates a level at 1280x720: a world loaded through the scene manager while an empty
// scene runs, each frame timed with the rasteriser's work (glFinish), against a plain frame of the same
// world once loaded, in the same process. The first round is a fresh process's first level (shaders,
// textures and meshes not yet made), reported apart as cold_ms; the later rounds alternate between the
// empty scene and the world. Goal: the activation frame <= 33 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/paired.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "game/photos/screen_shoot_overview.h"

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

// The longest of `n` frames, each with its GPU work.
double LongestFrame(Runtime& runtime, int n, std::vector<double>* all = nullptr) {
    double longest = 0;
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        runtime.Step(1.0f / 60.0f);
        Display::Finish();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        longest = std::max(longest, s);
        if (all) all->push_back(s);
    }
    return longest;
}

void BM_LevelActivationFrameAgainstPlainFrame(benchmark::State& state) {
    const int w = 1280, h = 720;
    Log::SetQuiet(true);
    Display::Open(w, h, true);
    // Naming a game class links the game library, whose classes the world's scene file uses.
    benchmark::DoNotOptimize(&StudioWorbel::WorbelColors::ScreenShoot_overview::StaticType());
    auto runtime = std::make_unique<Runtime>();
    Screen::SetSize(w, h);
    SceneManager::RegisterSceneText("BenchEmpty", R"({"objects": []})");
    SceneManager::LoadScene("BenchEmpty");
    LongestFrame(*runtime, 5);

    double cold = 0;
    std::vector<double> activation, plain, ratio;
    for (auto _ : state) {
        for (int round = 0; round < 6; ++round) {
            SceneManager::LoadScene("Forest");
            // The load is carried out in the next frame; the few after it finish what it started.
            const double longest = LongestFrame(*runtime, 5);
            LongestFrame(*runtime, 30);  // settle: animations started, caches warm
            std::vector<double> frames;
            LongestFrame(*runtime, 15, &frames);
            const double floor = Bench::Median(frames);
            if (round == 0) {
                cold = longest;
            } else {
                activation.push_back(longest);
                plain.push_back(floor);
                ratio.push_back(longest / floor);
            }
            SceneManager::LoadScene("BenchEmpty");
            LongestFrame(*runtime, 5);
        }
    }
    Bench::Report(state, {Bench::Median(activation), Bench::Median(plain), Bench::Median(ratio)}, 1e3);
    state.counters["cold_ms"] = cold * 1e3;
    state.SetLabel("subject_us/floor_us in ms here; goal: activation frame <= 33 ms at 1280x720");
    runtime.reset();
    SceneManager::ClearRegisteredScenes();
    Display::Close();  // the core benchmarks measure frames that draw nothing
}
BENCHMARK(BM_LevelActivationFrameAgainstPlainFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
