// Application: where the game keeps its files and what it runs on.
//
// Folders
//   PersistentDataPath()  the folder for everything the game writes (settings, photos, caches). Chosen by,
//                         highest first: SetPersistentDataPath() (the app's --data-dir flag), the
//                         environment variable WORBEL_DATA_DIR, $XDG_DATA_HOME/worbel-colors, and
//                         $HOME/.local/share/worbel-colors. Empty values count as unset. The folder is
//                         created when asked for.
//   AssetsPath()          the read-only game data: SetAssetsPath(), else env WORBEL_ASSETS_DIR, else the
//                         folder the engine was built with.
//   ResourcesPath()       AssetsPath() + "/resources".
//   Returned paths never end with '/', so callers append "/album/" and the like themselves. Passing an
//   empty path to a setter removes the override.
//
// Device
//   SystemLanguage() reads the desktop's preferred languages, then the locale variables LC_ALL,
//   LC_MESSAGES, LANG in that order ("fr_FR.UTF-8" is French; "C" and "POSIX" are English; see
//   system_language.h); SetSystemLanguage() pins it, for tests and a language option.
//   DeviceModel() is the machine's product name or "PC"; OperatingSystem() is e.g. "Linux 6.1.0-18-amd64".
//
// Lifetime
//   Quit() marks the quit request and calls the handler the frame loop installed; the loop ends the
//   frame and closes down. TargetFrameRate() is -1 (unlimited) unless set.
//
// Everything here is for the main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/system_language.h"

namespace Engine {

class Application {
public:
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string_view path);

    static std::string AssetsPath();
    static void SetAssetsPath(std::string_view path);
    static std::string ResourcesPath();

    static Engine::SystemLanguage SystemLanguage();
    static void SetSystemLanguage(Engine::SystemLanguage language);
    // Back to reading the locale variables.
    static void ClearSystemLanguage();
    // The language of a locale name such as "pt_BR.UTF-8", "de" or "zh_CN@pinyin".
    static Engine::SystemLanguage LanguageOfLocale(std::string_view locale);

    static std::string DeviceModel();
    static std::string OperatingSystem();
    static std::string Platform() { return "Linux"; }

    static void Quit();
    static bool IsQuitRequested();
    static void ResetQuitRequest();
    static void SetQuitHandler(std::function<void()> handler);

    // Frames per second the loop aims for; zero or less means unlimited and reads back as -1.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static constexpr bool IsEditor() { return false; }
};

}  // namespace Engine
