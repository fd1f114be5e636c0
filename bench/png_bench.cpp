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

#include <png.h>

#include <csetjmp>

using namespace Engine;

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The encoder the engine used before, as the floor of the filter choice: libpng, one filter, level 1.
void LibpngAppend(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void LibpngNoFlush(png_structp) {}
std::vector<uint8_t> LibpngEncodeSub(const uint8_t* rgba, int w, int h) {
    std::vector<uint8_t> out;
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(rgba + (rows.size() - 1 - y) * static_cast<size_t>(w) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, LibpngAppend, LibpngNoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What a photo holds: a world drawn at 1280x720, bottom row first as read back.
std::vector<uint8_t> WorldFrame(int w, int h, const char* world = "Underwater") {
    Log::SetQuiet(true);
    Display::Open(w, h, true);
    // Naming a game class links the game library, whose classes the world's scene file uses.
    benchmark::DoNotOptimize(&StudioWorbel::WorbelColors::ScreenShoot_overview::StaticType());
    auto runtime = std::make_unique<Runtime>();
    Screen::SetSize(w, h);
    SceneManager::LoadScene(world);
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

// The row filter and level, chosen on frames of every world: the engine's encoder with each filter
// against the libpng encoder it replaced (sub filter, zlib level 1), for time (paired rounds) and size
// (the sum over the four worlds). Goal for the default (sub, level 2): size_ratio <= 0.9 at ratio <= 1.
void BM_PngFilterAgainstLibpngSub(benchmark::State& state) {
    const auto filter = static_cast<PngFilter>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    const int w = 1280, h = 720;
    std::vector<std::vector<uint8_t>> frames;
    for (const char* world : {"Forest", "Underwater", "Candy", "Farm"})
        frames.push_back(WorldFrame(w, h, world));
    size_t bytes = 0, subBytes = 0;
    Bench::PairedResult result;
    for (auto _ : state) {
        result = Bench::RunPaired(
            11, 1,
            [&] {
                bytes = 0;
                for (const auto& f : frames)
                    bytes += PngEncoder::Encode(f.data(), w, h, true, level, filter).size();
            },
            [&] {
                subBytes = 0;
                for (const auto& f : frames) subBytes += LibpngEncodeSub(f.data(), w, h).size();
            });
    }
    Bench::Report(state, result, 1e3);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["libpng_sub_bytes"] = static_cast<double>(subBytes);
    state.counters["size_ratio"] = static_cast<double>(bytes) / static_cast<double>(subBytes);
    state.SetLabel("filter: 0 none, 1 sub, 2 up, 3 average, 4 paeth");
}
BENCHMARK(BM_PngFilterAgainstLibpngSub)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})
    ->ArgNames({"filter", "level"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
