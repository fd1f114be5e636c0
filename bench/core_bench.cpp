// Engine core speed: scene loading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/task_scheduler.h"

using namespace Engine;

namespace {

// Scene text reaches this type through the string "Payload", registered at the end of the file,
// and the keys written by BigScene have to match the names passed to the visitor in Fields.
class Payload : public Component {
    ENGINE_OBJECT(Payload, Component)
public:
    float speed = 1.0f;
    std::string label;
    Ref<GameObject> target;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("speed", speed);
        v("label", label);
        v("target", target);
    }
};

std::string BigScene(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        // The target is the object at half the index, so object 7 points to "#o3". Object 0 points
        // to itself, and every other object points to one listed before it.
        s +=
            "{\"name\": \"obj" + std::to_string(i) + "\", \"id\": \"o" + std::to_string(i) +
            "\", \"position\": [1, 2, 3], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"Payload\", "
            "\"speed\": 2.5, \"label\": \"hello\", \"target\": \"#o" +
            std::to_string(i / 2) + "\"}]}";
    }
    return s + "]}";
}

void BM_LoadScene5000Objects(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime rt;
    SceneManager::RegisterSceneText("Big", BigScene(5000));
    SceneManager::RegisterSceneText("Empty", "{\"objects\": []}");
    for (auto _ : state) {
        SceneManager::LoadScene("Big");
        rt.Step(0.02f);  // the load happens in this frame's activation phase
        // The switch to the empty scene is untimed and needs its own step to take effect. Without
        // it, the next load would also be timed removing the previous 5,000 objects.
        state.PauseTiming();
        SceneManager::LoadScene("Empty");
        rt.Step(0.02f);
        state.ResumeTiming();
    }
    SceneManager::ClearRegisteredScenes();
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#include "engine/core/reflect.h"
ENGINE_REGISTER(Payload) {}
