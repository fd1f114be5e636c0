// worbel-colors: the game's entry point. Until the game's scenes exist it shows the engine demo: in a window
// where a display exists, otherwise rendered headless to a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/display.h"
#include "engine/render/render_scene.h"

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int main(int argc, char** argv) {
    bool headless = !HasDisplay();
    std::string out = "out";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    }
    if (headless) {
        std::filesystem::create_directories(out);
        std::string path = out + "/engine-demo.png", error;
        if (!Engine::RenderSceneToPNG("EngineDemo", 10, 1280, 720, path, &error)) {
            std::fprintf(stderr, "worbel-colors: %s\n", error.c_str());
            return 1;
        }
        std::printf("worbel-colors: no display; rendered the engine demo to %s\n", path.c_str());
        return 0;
    }
    Engine::Runtime runtime(Engine::RuntimeOptions{.headless = false});
    if (!Engine::Display::Open(1280, 720, false)) return 1;
    Engine::SceneManager::LoadScene("EngineDemo");
    runtime.RunRealtime();
    return 0;
}
