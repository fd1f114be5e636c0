// worbel-colors: the game. In a window by default; --headless --autoplay plays it offscreen (see --help).
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/app_options.h"
#include "app/autoplay.h"
#include "app/window_memory.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/display.h"
#include "engine/gpu/frame_stats.h"
#include "engine/gpu/screen.h"
#include "engine/platform/application.h"
#include "engine/render/screen_capture.h"
#include "game/flow/corner_settings.h"
#include "game/menu/quit_confirmation.h"
#include "game/photos/galerie.h"

namespace App = StudioWorbel::WorbelColors::App;

namespace {

constexpr int kFramesPerSecond =
    30;  // what the menu asks for; set from the start so the loader runs at it too

// Reports on stderr and hands back exit status 1 for main to return. Bad arguments return 2
// instead, so a calling script can tell a wrong command line from a failed run.
int Fail(const std::string& message) {
    std::fprintf(stderr, "worbel-colors: %s\n", message.c_str());
    return 1;
}

// The frame just presented, drawn again from the same state (nothing has run since) and saved.
int SaveFirstFrame(const std::string& folder, const char* name) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / name).string();
    const auto job = Engine::ScreenCapture::CaptureScreenshot(path);
    job->Wait();
    if (!job->succeeded()) return Fail(job->error());
    std::printf("worbel-colors: frame saved as %s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    App::AppOptions options;
    std::string error;
    if (!App::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "worbel-colors: %s\n\n%s", error.c_str(), App::AppUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(App::AppUsage().c_str(), stdout);
        return 0;
    }
    if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
    if (!options.language.empty())
        Engine::Application::SetSystemLanguage(Engine::Application::LanguageOfLocale(options.language));
    if (!options.verbose) Engine::Log::SetQuiet(true);
    Engine::Application::SetTargetFrameRate(kFramesPerSecond);

    // A person playing gets the window as it was last time; autoplay runs keep to their --size.
    const bool person = options.autoplay.empty() && !options.headless;
    const App::WindowChoice window =
        person ? App::ChooseWindow(options) : App::WindowChoice{options.width, options.height};
    if (options.kiosk) Engine::Display::SetCloseRequestsIgnored(true);
    // In a kiosk a child's back key never ends the game: quitting goes through the parents' corner.
    StudioWorbel::WorbelColors::QuitConfirmation::SetQuitOffered(!options.kiosk);

    Engine::Runtime runtime(Engine::RuntimeOptions{.headless = options.headless,
                                                   .screenWidth = window.width,
                                                   .screenHeight = window.height,
                                                   .seed = options.seed});
    if (!Engine::Display::Open(window.width, window.height, options.headless))
        return Fail("no GL context could be opened, not even offscreen");
    // The screen is the size the display opened (a window is cut to the screen it is on), not the one asked.
    Engine::Display::SetTitle("Worbel Colors");
    // What a parent chose in the corner; a --language given here wins over the stored language.
    StudioWorbel::WorbelColors::CornerSettings::ApplyStored(options.language.empty());
    const bool windowed = !Engine::Display::isHeadless();

    if (options.firstFrame || options.firstDrawnFrame) {
        if (!Engine::SceneManager::SceneExists("Boot")) return Fail("missing asset: scene \"Boot\"");
        Engine::SceneManager::LoadScene("Boot");
        runtime.Step(1.0f / kFramesPerSecond);
        for (int frame = 1; options.firstDrawnFrame && Engine::FrameStats::Last().drawCalls == 0; ++frame) {
            if (frame >= kFramesPerSecond * 10) return Fail("the boot screen drew nothing in 10 s of frames");
            runtime.Step(1.0f / kFramesPerSecond);
        }
        // Shown only once the rasteriser has finished it (bench/startup_floor.cpp waits the same way).
        Engine::Display::Finish();
        if (!options.outDir.empty())
            return SaveFirstFrame(options.outDir,
                                  options.firstDrawnFrame ? "first-drawn-frame.png" : "first-frame.png");
        return 0;
    }

    if (options.autoplay.empty()) {
        if (!windowed) return Fail("no display to open a window on; try --headless --autoplay all");
        App::ApplyWindowChoice(window);
        runtime.AddSystem(std::make_unique<App::WindowKeys>(options.kiosk));
        if (!Engine::SceneManager::SceneExists("Boot")) return Fail("missing asset: scene \"Boot\"");
        Engine::SceneManager::LoadScene("Boot");
        runtime.RunRealtime();
        return 0;
    }

    App::AutoplayOptions play;
    play.worlds = options.autoplay;
    play.outDir = options.outDir;
    play.realtime = windowed;
    play.echoWarnings = !options.verbose;
    App::Autoplay autoplay(runtime, play);
    const App::AutoplayResult result = autoplay.Run();
    if (!result.ok) return Fail("autoplay failed: " + result.error);
    std::printf(
        "worbel-colors: played %zu world(s) in %d frames (%.1f s of game time, %.1f s wall, %.1f fps)\n",
        result.worlds.size(), result.frames, result.gameSeconds, result.wallSeconds,
        result.wallSeconds > 0.0 ? result.frames / result.wallSeconds : 0.0);
    for (const App::WorldResult& w : result.worlds)
        std::printf(
            "worbel-colors: %s: 95 %% of %zu level frames drew at most %lld draw calls and %lld triangles\n",
            w.world.c_str(), w.drawCalls.size(),
            static_cast<long long>(App::FrameCostShare({w.drawCalls.begin(), w.drawCalls.end()}, 0.95)),
            static_cast<long long>(App::FrameCostShare(w.triangles, 0.95)));
    std::printf("worbel-colors: photos in %s\n", StudioWorbel::WorbelColors::Galerie::AlbumPath().c_str());
    if (!options.outDir.empty()) std::printf("worbel-colors: screenshots in %s\n", options.outDir.c_str());
    return 0;
}
