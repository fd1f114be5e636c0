// Rendering: a 1280x720 headless frame of 100 objects and about 100,000 triangles, the frame loop's own
// CPU work around the GL calls, and the main thread's share of a photo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/paired.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"

using namespace Engine;

namespace {

// 100 spheres of 1,024 triangles (32 x 16 quads) = 102,400 triangles, each with its own block.
void BuildScene() {
    auto* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -14});
    camGo->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>();
    Shader* colouring = Shader::Find("Colouring");
    for (int i = 0; i < 100; ++i) {
        auto* go = GameObject::Create("Ball");
        go->transform()->SetPosition(
            {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 0});
        go->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(32, 16);
        auto* r = go->AddComponent<MeshRenderer>();
        auto* m = Resources::CreateInMemory<Material>();
        m->shader = colouring;
        r->sharedMaterials = {m};
        MaterialPropertyBlock b;
        b.SetFloat("_Fill", 0.01f * static_cast<float>(i));
        b.SetColor("_FillColor", Rgba::Red);
        r->SetPropertyBlock(b, 0);
    }
}

struct Session {
    Session() {
        Log::SetQuiet(true);
        Display::Open(1280, 720, true);
        runtime = std::make_unique<Runtime>();
        Screen::SetSize(1280, 720);
        BuildScene();
        runtime->StepFrames(3, 1.0f / 60.0f);
    }
    // Closed again: the core benchmarks measure frames that draw nothing.
    ~Session() {
        runtime.reset();
        Display::Close();
    }
    std::unique_ptr<Runtime> runtime;
};

// Whole frame, GPU work included (llvmpipe on the CPU): glFinish makes the figure honest.
void BM_Frame100Objects100kTriangles(benchmark::State& state) {
    Session s;
    for (auto _ : state) {
        s.runtime->Step(1.0f / 60.0f);
        Display::Finish();
    }
    state.SetLabel("1280x720, 100 objects, 102400 triangles");
}
BENCHMARK(BM_Frame100Objects100kTriangles)->Unit(benchmark::kMillisecond);

// The loop's own work around the GL calls: scene walk, culling, sorting, uniform resolution and the GL
// calls' submission, timed without waiting for the rasteriser (which runs behind, on llvmpipe's threads).
void BM_FrameSubmissionOnly(benchmark::State& state) {
    Session s;
    auto* rs = s.runtime->GetSystem<RenderSystem>();
    for (auto _ : state) {
        Display::Finish();
        const auto t0 = std::chrono::steady_clock::now();
        rs->RenderFrame();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_FrameSubmissionOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// A photo's main-thread block (the capture render and its fence, then the read-back once the fence has
// signalled) against the frame without the photo (its own submission), round by round. The GPU is idle
// before each timed part, so neither side pays for the other's rasterisation. Goal: under 8 ms.
void BM_PhotoMainThreadAgainstFrameSubmission(benchmark::State& state) {
    Session s;
    auto* rs = s.runtime->GetSystem<RenderSystem>();
    const auto path = (std::filesystem::temp_directory_path() / "worbel_bench_photo.png").string();
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    std::vector<double> photo, frame, ratio;
    for (auto _ : state) {
        for (int round = 0; round < 15; ++round) {
            Display::Finish();
            const auto f0 = Clock::now();
            rs->RenderFrame();
            const auto f1 = Clock::now();
            Display::Finish();
            const auto p0 = Clock::now();
            auto job = ScreenCapture::CaptureCamera(*Camera::main(), path);
            const auto p1 = Clock::now();
            Display::Finish();  // the frames in between, as far as the rasteriser is concerned
            const auto c0 = Clock::now();
            ScreenCapture::CollectReadBacks();
            const auto c1 = Clock::now();
            job->Wait();
            if (!job->succeeded()) state.SkipWithError(job->error().c_str());
            photo.push_back(seconds(p0, p1) + seconds(c0, c1));
            frame.push_back(seconds(f0, f1));
            ratio.push_back(photo.back() / frame.back());
        }
    }
    std::filesystem::remove(path);
    Bench::Report(state, {Bench::Median(photo), Bench::Median(frame), Bench::Median(ratio)}, 1e3);
    state.SetLabel("subject_us/floor_us in ms here; goal: photo block < 8 ms at 1280x720");
}
BENCHMARK(BM_PhotoMainThreadAgainstFrameSubmission)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
