// worbel-colors in a browser: the browser owns the loop, so the runtime is stepped once per animation
// frame instead of run; the canvas follows the page's size at the device's pixel density.
//
// The data folder (settings, saves, album) is IndexedDB through emscripten's IDBFS: read in before the
// game starts, written back about once a second while anything changed (IDBFS copies only changed
// files), and when the page is hidden or left, which on a tablet is often the last chance.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/web_autoplay.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/platform/application.h"
#include "game/menu/quit_confirmation.h"

extern "C" void worbel_start();

// Mounts the data folder and reads it in; the game starts when that is done (or failed: then it plays
// with memory only, and says so). (JavaScript: clang-format would split its operators.)
// clang-format off
EM_JS(void, MountDataFolder, (const char* path), {
    var folder = UTF8ToString(path);
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    Module.worbelSyncing = false;
    Module.worbelSync = function() {
        if (Module.worbelSyncing) return;
        Module.worbelSyncing = true;
        FS.syncfs(false, function(error) {
            Module.worbelSyncing = false;
            if (error) console.warn("worbel-colors: saving to IndexedDB failed: " + error);
        });
    };
    addEventListener("pagehide", Module.worbelSync);
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState == "hidden") Module.worbelSync();
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    FS.syncfs(true, function(error) {
        if (error) console.warn("worbel-colors: the saved data could not be read: " + error);
        _worbel_start();
    });
});

EM_JS(void, SyncDataFolder, (), { Module.worbelSync(); });
// clang-format on

namespace {

constexpr int kFramesPerSecond = 30;
constexpr double kSyncSeconds = 1.0;

struct WebGame {
    std::unique_ptr<Engine::Runtime> runtime;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::string scene;  // what the page's readiness hook reports
    double lastSync = 0.0;
    int frames = 0;
};
WebGame gGame;

// The drawing buffer in device pixels: the canvas's CSS size times devicePixelRatio, so a tablet's
// sharp screen gets every pixel and the whole canvas stays on it after a turn of the device.
void FollowCanvasSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width == Engine::Screen::width() && height == Engine::Screen::height()) return;
    emscripten_set_canvas_element_size("#canvas", width, height);
    Engine::Screen::SetSize(width, height);
}

void StepFrame() {
    FollowCanvasSize();
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - gGame.last).count();
    // A running autoplay steps a frame at every call, by its own game time (the tests wait for its end).
    if (StudioWorbel::WorbelColors::App::StepWebAutoplay()) {
        gGame.last = now;
    } else {
        // The browser calls at the display's rate; the game asks for fewer frames where it can (30 in
        // the menu), which spares a tablet's battery. A skipped call draws nothing, so the page keeps
        // the last frame. The margin keeps a 60 Hz display at an even 30.
        const int fps = Engine::Application::TargetFrameRate();
        if (fps > 0 && elapsed < 1.0f / static_cast<float>(fps) - 0.004f) return;
        // A hidden tab pauses the loop; the first frame back must not jump the game forward by the pause.
        const float dt = std::min(0.1f, elapsed);
        gGame.last = now;
        gGame.runtime->Step(dt);
    }
    ++gGame.frames;
    if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) gGame.scene = active->name();
    const double seconds = emscripten_get_now() / 1000.0;
    if (seconds - gGame.lastSync >= kSyncSeconds) {
        gGame.lastSync = seconds;
        SyncDataFolder();
    }
}

}  // namespace

extern "C" {
// For the page and its tests: the active scene's name, empty until the first frame has run.
EMSCRIPTEN_KEEPALIVE const char* worbel_scene() {
    return gGame.scene.c_str();
}
// The frames the game has run, for measuring its frame rate in the page.
EMSCRIPTEN_KEEPALIVE int worbel_frames() {
    return gGame.frames;
}
}

int main() {
    MountDataFolder("/data");
    return 0;  // the runtime stays: nothing exits the page's program
}

extern "C" EMSCRIPTEN_KEEPALIVE void worbel_start() {
    Engine::Application::SetAssetsPath("/assets");
    Engine::Application::SetPersistentDataPath("/data");
    Engine::Application::SetTargetFrameRate(kFramesPerSecond);
    // A page cannot quit; leaving it is the browser's business.
    StudioWorbel::WorbelColors::QuitConfirmation::SetQuitOffered(false);

    gGame.runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.headless = false});
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (!Engine::Display::Open(std::max(1, int(cssWidth)), std::max(1, int(cssHeight)), false)) {
        emscripten_log(EM_LOG_ERROR, "worbel-colors: no WebGL2 context");
        return;
    }
    FollowCanvasSize();
    if (!StudioWorbel::WorbelColors::App::StartWebAutoplayFromAddress())
        Engine::SceneManager::LoadScene("Boot");
    // 0: at the browser's animation-frame rate; the runtime paces the game itself.
    emscripten_set_main_loop(StepFrame, 0, false);
}
