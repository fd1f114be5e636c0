// Scene loading and unloading against their floor: nlohmann::json::parse of the same text.
//
// Each round parses the text, loads it as a scene, and unloads it again, for 5,000 and for 50,000 objects,
// the measurements alternating so that both sides see the same machine state. Reported: medians of the
// per-round ratios (load / parse), and how unloading grows with the object count (per-object time at
// 50,000 over per-object time at 5,000: 1 is linear). Run pinned: taskset -c 2,3 build/bench/worbel_bench
// --benchmark_filter=SceneLoad
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/paired.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

using namespace Engine;

namespace {

// A component with the usual mix of designer fields: numbers, a text, a vector, a list and a reference.
class BenchCarrier : public Component {
    ENGINE_OBJECT(BenchCarrier, Component)
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    Vec3 offset;
    std::vector<float> weights;
    Ref<GameObject> target;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("speed", speed);
        v("count", count);
        v("label", label);
        v("offset", offset);
        v("weights", weights);
        v("target", target);
    }
};

// Roots with one child each, every object carrying a component that refers to another object. The light
// form has few fields per object (the parse is cheap, so the builder's own cost shows most); the rich form
// has the field mix of the generated worlds.
std::string SceneText(int objects, bool rich) {
    std::string s = "{\"objects\": [";
    auto entry = [rich](int i, const std::string& children) {
        const std::string n = std::to_string(i);
        const std::string target = "\"target\": \"#o" + std::to_string(i / 2) + "\"";
        const std::string fields = rich ? "\"speed\": 2.5, \"count\": " + n +
                                              ", \"label\": \"hello\", \"offset\": [0, 1, 0], "
                                              "\"weights\": [0.25, 0.5, 0.25], " +
                                              target
                                        : "\"speed\": 2.5, \"label\": \"hello\", " + target;
        return "{\"name\": \"obj" + n + "\", \"id\": \"o" + n +
               "\", \"position\": [1, 2, 3], \"rotation\": [0, 45, 0]" +
               (rich ? ", \"scale\": [1, 1, 1]" : "") + ", \"components\": [{\"type\": \"BenchCarrier\", " +
               fields + "}]" + children + "}";
    };
    for (int i = 0; i < objects; i += 2) {
        if (i) s += ",";
        s += entry(i, ", \"children\": [" + entry(i + 1, "") + "]");
    }
    return s + "]}";
}

template <class F>
double Seconds(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Sizes {
    int objects;
    bool rich;
    std::string text;
    std::vector<double> parse, load, unload, ratio;
};

std::string Name(const Sizes& s) {
    return (s.rich ? "rich_" : "light_") + std::to_string(s.objects / 1000) + "k_";
}

void BM_SceneLoadAgainstJsonParse(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    std::vector<Sizes> sizes;
    for (bool rich : {false, true})
        for (int n : {5000, 50000}) sizes.push_back({n, rich, SceneText(n, rich), {}, {}, {}, {}});
    SceneManager::RegisterSceneText("Empty", "{\"objects\": []}");
    for (Sizes& s : sizes) SceneManager::RegisterSceneText(Name(s), s.text);
    SceneManager::LoadScene("Empty");
    rt.Step(0.02f);
    const int rounds = static_cast<int>(state.range(0));
    std::vector<double> growth;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (Sizes& s : sizes) {
                double parse = Seconds([&] {
                    nlohmann::json j = nlohmann::json::parse(s.text);
                    benchmark::DoNotOptimize(j);
                });
                SceneManager::LoadScene(Name(s));
                double load = Seconds([&] { rt.Step(0.02f); });
                SceneManager::LoadScene("Empty");
                double unload = Seconds([&] { rt.Step(0.02f); });
                s.parse.push_back(parse);
                s.load.push_back(load);
                s.unload.push_back(unload);
                s.ratio.push_back(load / parse);
            }
            for (size_t i = 0; i + 1 < sizes.size(); i += 2)
                growth.push_back((sizes[i + 1].unload.back() / sizes[i + 1].objects) /
                                 (sizes[i].unload.back() / sizes[i].objects));
        }
    }
    for (const Sizes& s : sizes) {
        const std::string k = Name(s);
        state.counters[k + "parse_ms"] = Bench::Median(s.parse) * 1e3;
        state.counters[k + "load_ms"] = Bench::Median(s.load) * 1e3;
        state.counters[k + "load_over_parse"] = Bench::Median(s.ratio);
        state.counters[k + "unload_ms"] = Bench::Median(s.unload) * 1e3;
    }
    state.counters["unload_growth_per_object_50k_over_5k"] = Bench::Median(growth);
    SceneManager::ClearRegisteredScenes();
}
BENCHMARK(BM_SceneLoadAgainstJsonParse)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

ENGINE_REGISTER(BenchCarrier) {}
