// Player framework speed: a frame of 1,000 live players, and a warm pooled sound's play and release.
//
// Each benchmark alternates its subject with a floor, round by round, and reports the medians of both
// and of the per-round ratios (run pinned, e.g. `taskset -c 2,3 build/bench/worbel_bench`):
// - the frame of 1,000 minified-animation players against a plain loop calling the same players'
//   update and release test directly (target: the frame under 0.5 ms);
// - a pooled sound played and released through PooledAudioManager against the bare pool cycle on the
//   same source (target: no heap allocation once the pool is warm; counted by a replaced operator new).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "bench/paired.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "toolkit/animation/animation_minified_player.h"
#include "toolkit/audio/pooled_audio_manager.h"
#include "toolkit/players/player_loop.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

void BM_PlayerFrame1000LivePlayers(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    rt.Step(0.02f);
    auto* clip = Resources::CreateInMemory<AnimationClipMinified>();
    clip->position.isUse = true;
    clip->position.curve.y() = AnimationCurve{{0, 0, 0, 2}, {0.5f, 0.3f}, {1, 0, -2, 0}};
    clip->loop = ELoop::Loop;
    clip->space = ESpace::Relatif_Local;
    std::vector<std::shared_ptr<AnimationMinifiedPlayer>> players;
    for (int i = 0; i < 1000; ++i) {
        AnimationMinifiedContainer c;
        c.clip = clip;
        c.target = GameObject::Create("bouncer");
        players.push_back(c.Play(nullptr));
    }
    std::vector<Player*> plain;
    for (auto& p : players) plain.push_back(p.get());
    auto frame = [] { PlayerLoop::Step(); };
    auto floor = [&plain] {
        for (Player* p : plain) {
            p->Updating();
            benchmark::DoNotOptimize(p->ReleaseCondition());
        }
    };
    Bench::PairedResult m;
    for (auto _ : state) m = Bench::RunPaired(31, 20, frame, floor);
    Bench::Report(state, m);
    state.counters["live_players"] = static_cast<double>(PlayerLoop::Count());
}
BENCHMARK(BM_PlayerFrame1000LivePlayers)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PooledSoundPlayAndRelease(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    Resources::RegisterText("resources/AudioPool", R"({ "object": { "name": "AudioPool", "components": [
        { "type": "AudioSource", "playOnAwake": false } ] } })");
    SceneManager::RegisterSceneText("Bench", R"({ "objects": [] })");
    SceneManager::LoadScene("Bench");
    rt.Step(0.02f);
    auto* bank = Resources::CreateInMemory<AudioClipBank>();
    bank->audioClips = {AudioClip::Create("pop", std::vector<float>(4410, 0.0f), 1, 44100)};
    DataEnum_AudioClipBank play;
    play.item = bank;
    play.index = 0;
    PooledAudioManager* manager = PooledAudioManager::Instance();
    const DataEnum_AudioSourceBank noSource;
    auto cycle = [&] {
        std::shared_ptr<AudioPlayer> p = PooledAudioManager::PlaySound(play, noSource, {1, 0, 0});
        p->Abort();
        p.reset();
        PlayerLoop::Step();
    };
    // The floor: the same source through the bare pool, started and stopped.
    AudioSourcePool bare;
    GameObject* home = GameObject::Create("home");
    AudioSource* source = AudioSourcePool::Clone(PooledAudioManager::defaultSource.Get(), home);
    source->clip = bank->audioClips[0];
    bare.Push(source);
    auto floor = [&] {
        AudioSource* s = bare.Pop("AudioPool");
        s->transform()->SetPosition({1, 0, 0});
        s->Play();
        s->Stop();
        bare.Release(s, home);
    };
    for (int i = 0; i < 200; ++i) {
        cycle();
        floor();
    }
    const std::uint64_t before = BenchSupport::AllocationCount();
    constexpr int kCycles = 1000;
    for (int i = 0; i < kCycles; ++i) cycle();
    const std::uint64_t cycleAllocations = BenchSupport::AllocationCount() - before;
    const std::uint64_t floorBefore = BenchSupport::AllocationCount();
    for (int i = 0; i < kCycles; ++i) floor();
    const std::uint64_t floorAllocations = BenchSupport::AllocationCount() - floorBefore;
    Bench::PairedResult m;
    for (auto _ : state) m = Bench::RunPaired(31, 200, cycle, floor);
    Bench::Report(state, m);
    state.counters["allocs_per_play"] = static_cast<double>(cycleAllocations) / kCycles;
    state.counters["floor_allocs_per_cycle"] = static_cast<double>(floorAllocations) / kCycles;
    state.counters["idle_sources"] = static_cast<double>(manager->pool().Count("AudioPool"));
}
BENCHMARK(BM_PooledSoundPlayAndRelease)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
