// PNG encoding of a 1280x720 frame of a game world: the engine's encoder against the one it replaced
// (stb at its default level 8), alternating round by round; also the two file sizes.
// Goal: ratio <= 0.2 (at least 5x faster) with a file no larger.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/paired.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/math/geometry.h"
#include "engine/render/png_encoder.h"
#include "engine/render/texture.h"
#include "game/photos/screen_shoot_overview.h"
#include "stb_image_write.h"

using namespace Engine;

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// What a photo holds: the Underwater world drawn at 1280x720, bottom row first as read back.
std::vector<uint8_t> WorldFrame(int w, int h) {
    Log::SetQuiet(true);
    Display::Open(w, h, true);
    // Naming a game class links the game library, whose classes the world's scene file uses.
    benchmark::DoNotOptimize(&StudioWorbel::WorbelColors::ScreenShoot_overview::StaticType());
    auto runtime = std::make_unique<Runtime>();
    Screen::SetSize(w, h);
    SceneManager::LoadScene("Underwater");
    runtime->StepFrames(30, 1.0f / 30.0f);
    Texture2D shot(w, h);
    RenderTexture::SetActive(nullptr);
    shot.ReadPixels(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    const auto& px = shot.GetPixels32();
    const auto* bytes = reinterpret_cast<const uint8_t*>(px.data());
    std::vector<uint8_t> frame(bytes, bytes + px.size() * 4);
    runtime.reset();
    Display::Close();  // the core benchmarks measure frames that draw nothing
    return frame;
}

void BM_PngEncodeAgainstStbLevel8(benchmark::State& state) {
    const int w = 1280, h = 720;
    const std::vector<uint8_t> frame = WorldFrame(w, h);
    std::vector<uint8_t> ours, stb;
    Bench::PairedResult result;
    for (auto _ : state) {
        result = Bench::RunPaired(
            11, 2, [&] { ours = PngEncoder::Encode(frame.data(), w, h, true); },
            [&] {
                stb.clear();
                // stb writes top row first: the negative stride walks the bottom-up rows upwards.
                const uint8_t* top = frame.data() + static_cast<size_t>(w) * 4 * (h - 1);
                stbi_write_png_to_func(Append, &stb, w, h, 4, top, -w * 4);
            });
    }
    // To look at what was encoded.
    if (const char* dump = std::getenv("WORBEL_BENCH_DUMP")) {
        std::FILE* f = std::fopen(dump, "wb");
        std::fwrite(ours.data(), 1, ours.size(), f);
        std::fclose(f);
    }
    Bench::Report(state, result, 1e3);
    state.counters["bytes"] = static_cast<double>(ours.size());
    state.counters["old_bytes"] = static_cast<double>(stb.size());
    state.SetLabel("subject_us/floor_us in ms here; goal: ratio <= 0.2, bytes <= old_bytes");
}
BENCHMARK(BM_PngEncodeAgainstStbLevel8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
