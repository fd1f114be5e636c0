/*
 * Renders a named scene to a PNG file: it opens a display and creates a Runtime where there is
 * none, loads the scene, steps it and saves a screenshot. Failures are logged, copied to `error`
 * when given, and returned as false.
 */
#include "engine/render/render_scene.h"

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/render/screen_capture.h"

namespace Engine {

bool RenderSceneToPNG(const std::string& sceneName, int frames, int width, int height,
                      const std::string& pngPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        Log::Error(why);
        if (error) *error = why;
        return false;
    };
    if (!Display::isOpen() && !Display::Open(width, height, true))
        return fail("No GL context could be opened");
    Screen::SetSize(width, height);
    std::unique_ptr<Runtime> own;
    // An existing Runtime is reused; one made here is owned by `own` and destroyed on return.
    if (!Runtime::TryCurrent()) {
        RuntimeOptions options;
        options.screenWidth = width;
        options.screenHeight = height;
        own = std::make_unique<Runtime>(options);
    }
    Runtime& rt = Runtime::Current();
    if (!SceneManager::SceneExists(sceneName)) return fail("Scene \"" + sceneName + "\" not found");
    SceneManager::LoadScene(sceneName);
    // Each step is a fixed 1/30 s, so 30 frames advance the scene by one second. At least one step
    // runs before the load is checked, even when `frames` is 0 or negative.
    rt.StepFrames(std::max(1, frames), 1.0f / 30.0f);
    if (!SceneManager::IsSceneLoaded(sceneName))
        return fail("Scene \"" + sceneName + "\" could not be loaded");
    const std::filesystem::path out(pngPath);
    if (out.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
    }
    auto job = ScreenCapture::CaptureScreenshot(pngPath);
    job->Wait();
    if (!job->succeeded()) return fail(job->error());
    Log::Info("Rendered scene \"" + sceneName + "\" to " + pngPath);
    return true;
}

}  // namespace Engine
