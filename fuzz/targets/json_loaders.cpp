// Scene, template and data-asset files: each input is the text of one file, loaded the way the game loads
// it inside a fresh headless runtime. The real assets stay reachable, so "@templates/Ball" resolves.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "fuzz/targets.h"

namespace WorbelFuzz {

namespace {

std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A runtime for one input; everything the input registered or loaded goes with it.
class FreshRuntime {
public:
    FreshRuntime() : runtime_(std::make_unique<Engine::Runtime>()) {}
    ~FreshRuntime() {
        runtime_.reset();
        Engine::SceneManager::ClearRegisteredScenes();
        Engine::Resources::ClearRegisteredTexts();
        Engine::Resources::ClearCache();
    }
    FreshRuntime(const FreshRuntime&) = delete;
    FreshRuntime& operator=(const FreshRuntime&) = delete;
    void Frame() { runtime_->Step(0.02f); }

private:
    std::unique_ptr<Engine::Runtime> runtime_;
};

}  // namespace

int Scene(const std::uint8_t* data, std::size_t size) {
    FreshRuntime runtime;
    Engine::SceneManager::RegisterSceneText("fuzz", Text(data, size));
    Engine::SceneManager::LoadScene("fuzz");
    runtime.Frame();
    runtime.Frame();
    return 0;
}

int Template(const std::uint8_t* data, std::size_t size) {
    FreshRuntime runtime;
    Engine::Resources::RegisterText("templates/fuzz", Text(data, size));
    if (Engine::GameObject* original = Engine::Resources::LoadTemplate("templates/fuzz"))
        Engine::GameObject::Instantiate(original);
    runtime.Frame();
    return 0;
}

int Asset(const std::uint8_t* data, std::size_t size) {
    FreshRuntime runtime;
    Engine::Resources::RegisterText("resources/fuzz", Text(data, size));
    Engine::Resources::LoadAsset("resources/fuzz");
    return 0;
}

}  // namespace WorbelFuzz
