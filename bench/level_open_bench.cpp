// A level opened behind the curtain, as a child opens it: from the menu of a fresh process (the first
// level: nothing of it is loaded, compiled or on the GPU yet) against opening it again in the same process
// (a warm load), 1280x720. Each round is a fresh process (this program run again with
// --benchmark_filter=BM_LevelOpenInFreshProcess), which reports both sides: the rounds alternate the two
// sides as a process always opens the cold one first. Per side: the frame that activates the level and the
// longest (and the median) frame while the curtain is closed, each frame timed with the rasteriser's work
// (glFinish). Goals: cold activation frame <= 2x the warm one; no frame over 33 ms while the curtain is
// closed.
//     taskset -c 2,3 build/bench/worbel_bench --benchmark_filter=LevelOpen
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "game/shared_copy/transition/transition.h"

extern char** environ;

using namespace Engine;
using StudioWorbel::WorbelColors::Transition;
using StudioWorbel::WorbelColors::TransitionEvent;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kResultVariable = "WORBEL_BENCH_LEVEL_OPEN_RESULT";

double Frame(Runtime& runtime) {
    const auto t0 = Clock::now();
    runtime.Step(kDt);
    Display::Finish();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Opening {
    double activation = 0;     // the frame in which the level became the active scene
    double closedLongest = 0;  // the longest frame between Closed and Opening
    double closedSeconds = 0;  // wall time from Closed to Opening
    double closedMedian = 0;   // the median frame meanwhile
};

// Opens `scene` through the curtain and waits until the curtain is open again.
Opening OpenThroughCurtain(Runtime& runtime, const std::string& scene) {
    Transition* curtain = Transition::Instance();
    bool closed = false;
    int key = 0;
    curtain->transitionEvent.Add(&key, [&](Object*, const TransitionEvent& e) {
        if (e.state == Transition::TransitionState::Closed) closed = true;
        if (e.state == Transition::TransitionState::Opening) closed = false;
    });
    curtain->LoadSceneByName_Transition(scene);
    Opening o;
    std::vector<double> closedFrames;
    bool wasClosed = false;
    for (int guard = 0; curtain->loading && guard < 3000; ++guard) {
        const bool before = SceneManager::IsSceneLoaded(scene);
        const double s = Frame(runtime);
        if (!before && SceneManager::IsSceneLoaded(scene)) o.activation = s;
        if (closed || wasClosed) {
            o.closedLongest = std::max(o.closedLongest, s);
            o.closedSeconds += s;
            closedFrames.push_back(s);
        }
        wasClosed = closed;
    }
    curtain->transitionEvent.RemoveKey(&key);
    o.closedMedian = Bench::Median(closedFrames);
    for (int i = 0; i < 30; ++i) Frame(runtime);
    return o;
}

// One fresh process: the menu, the level (cold), the menu again, the level again (warm).
void BM_LevelOpenInFreshProcess(benchmark::State& state) {
    const char* out = std::getenv(kResultVariable);
    if (!out) {
        state.SetLabel("runs only in the fresh processes of BM_LevelOpenColdAgainstWarm");
        for (auto _ : state) {
        }
        return;
    }
    Log::SetQuiet(true);
    Display::Open(1280, 720, true);
    auto runtime = std::make_unique<Runtime>();
    Screen::SetSize(1280, 720);
    Opening cold, warm;
    for (auto _ : state) {
        SceneManager::LoadScene("Boot");
        for (int i = 0; i < 300 && !SceneManager::IsSceneLoaded("Menu"); ++i) Frame(*runtime);
        for (int i = 0; i < 90; ++i) Frame(*runtime);
        cold = OpenThroughCurtain(*runtime, "Forest");
        OpenThroughCurtain(*runtime, "Menu");
        warm = OpenThroughCurtain(*runtime, "Forest");
    }
    std::ofstream(out) << cold.activation << ' ' << warm.activation << ' ' << cold.closedLongest << ' '
                       << warm.closedLongest << ' ' << cold.closedSeconds << ' ' << warm.closedSeconds << ' '
                       << cold.closedMedian << '\n';
    runtime.reset();
    Display::Close();
}
BENCHMARK(BM_LevelOpenInFreshProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

bool RunFreshProcess(const std::string& resultFile, std::vector<double>& values) {
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0) return false;
    exe.resize(static_cast<size_t>(n));
    std::string filter = "--benchmark_filter=^BM_LevelOpenInFreshProcess/";
    std::string format = "--benchmark_format=csv";
    char* argv[] = {exe.data(), filter.data(), format.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kResultVariable) + "=" + resultFile);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::ifstream in(resultFile);
    values.assign(7, 0.0);
    for (double& v : values)
        if (!(in >> v)) return false;
    return true;
}

void BM_LevelOpenColdAgainstWarm(benchmark::State& state) {
    if (std::getenv(kResultVariable)) {
        state.SetLabel("not inside a fresh process");
        for (auto _ : state) {
        }
        return;
    }
    char folder[] = "/tmp/worbel-level-open-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string resultFile = std::string(folder) + "/result";
    std::vector<double> cold, warm, ratio, coldClosed, warmClosed, coldSeconds, closedMedian;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            std::vector<double> v;
            if (!RunFreshProcess(resultFile, v)) {
                state.SkipWithError("the fresh process failed");
                return;
            }
            cold.push_back(v[0]);
            warm.push_back(v[1]);
            ratio.push_back(v[0] / v[1]);
            coldClosed.push_back(v[2]);
            warmClosed.push_back(v[3]);
            coldSeconds.push_back(v[4]);
            closedMedian.push_back(v[6]);
        }
    }
    std::remove(resultFile.c_str());
    rmdir(folder);
    Bench::Report(state, {Bench::Median(cold), Bench::Median(warm), Bench::Median(ratio)}, 1e3);
    state.counters["closed_longest_cold_ms"] = Bench::Median(coldClosed) * 1e3;
    state.counters["closed_longest_warm_ms"] = Bench::Median(warmClosed) * 1e3;
    state.counters["closed_cold_s"] = Bench::Median(coldSeconds);
    state.counters["closed_median_cold_ms"] = Bench::Median(closedMedian) * 1e3;
    state.SetLabel(
        "subject_us: cold activation frame, floor_us: warm one, in ms; goals: ratio <= 2, "
        "closed_longest <= 33 ms");
}
BENCHMARK(BM_LevelOpenColdAgainstWarm)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
