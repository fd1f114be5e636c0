// Rendering: a 1280x720 headless frame of 100 objects and about 100,000 triangles, the frame loop's own
// CPU work around the GL calls, and the main thread's share of a photo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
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

// A photo: render once, read back, hand to the encoder. Only the main thread's part is timed.
void BM_PhotoMainThread(benchmark::State& state) {
    Session s;
    const auto path = (std::filesystem::temp_directory_path() / "worbel_bench_photo.png").string();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto job = ScreenCapture::CaptureCamera(*Camera::main(), path);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        job->Wait();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PhotoMainThread)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
