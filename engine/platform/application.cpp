/*
 * Tells the program where to keep its data and find its assets, which language the user prefers
 * and what machine it runs on, and holds the quit request and the frame-rate target. The settings
 * live in one state object without a lock, so calls must not overlap between threads. For paths
 * and language, an override set by the program wins, then the environment, then a fallback, and
 * the answer is worked out anew at each call. Quitting only raises a flag and runs a handler;
 * acting on the flag is left to the caller.
 */
#include "engine/platform/application.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

struct ApplicationState {
    std::string dataPathOverride;
    std::string assetsPathOverride;
    std::optional<Engine::SystemLanguage> languageOverride;
    std::function<void()> quitHandler;
    bool quitRequested = false;
    bool inQuitHandler = false;
    int targetFrameRate = -1;
    std::string unusableDataPath;  // reported once, not on every call
};

ApplicationState& State() {
    // Built on first use, so the state is ready even when another file's static initializer calls
    // in.
    static ApplicationState state;
    return state;
}

// Unset and empty variables look the same to callers: both give an empty string.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "/data//" becomes "/data", but the root "/" keeps its slash.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // Services and sandboxes may run without HOME; the password entry still knows it.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry also returns 0, with `found` left null. pw_dir points into `buffer`, so the
    // returned string must be a copy made before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] != '\0')
        return found->pw_dir;
    return "/tmp";
}

// The application's own variable names the folder itself, while XDG_DATA_HOME is shared with other
// programs and gets a subfolder: "/srv/" gives "/srv/worbel-colors".
std::string ResolveDataPath() {
    const ApplicationState& state = State();
    if (!state.dataPathOverride.empty()) return state.dataPathOverride;
    std::string fromEnv = Env("WORBEL_DATA_DIR");
    if (!fromEnv.empty()) return WithoutTrailingSlash(fromEnv);
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty()) return WithoutTrailingSlash(xdg) + "/worbel-colors";
    return WithoutTrailingSlash(HomeFolder()) + "/.local/share/worbel-colors";
}

std::string Trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    // For "  ab\n", `first` is 2 and `last` is 3, so two characters are kept.
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Creates the folder if needed, and returns the path even when that fails, so callers must still
// expect writes to fail. A failing path is logged once; a success clears the note, so a later
// failure is logged again.
std::string Application::PersistentDataPath() {
    ApplicationState& state = State();
    std::string path = ResolveDataPath();
    if (!EnsureDirectory(path)) {
        if (state.unusableDataPath != path)
            Log::Error("Application: cannot create the data folder \"" + path + "\"");
        state.unusableDataPath = path;
    } else if (state.unusableDataPath == path) {
        state.unusableDataPath.clear();
    }
    return path;
}

// An empty path removes the override.
void Application::SetPersistentDataPath(std::string_view path) {
    State().dataPathOverride = WithoutTrailingSlash(std::string(path));
}

std::string Application::AssetsPath() {
    const ApplicationState& state = State();
    if (!state.assetsPathOverride.empty()) return state.assetsPathOverride;
    std::string fromEnv = Env("WORBEL_ASSETS_DIR");
    if (!fromEnv.empty()) return WithoutTrailingSlash(fromEnv);
    return WithoutTrailingSlash(WORBEL_ASSETS_DIR);
}

void Application::SetAssetsPath(std::string_view path) {
    State().assetsPathOverride = WithoutTrailingSlash(std::string(path));
}

std::string Application::ResourcesPath() {
    std::string assets = AssetsPath();
    // Keeps a root assets folder from giving "//resources".
    return assets == "/" ? "/resources" : assets + "/resources";
}

Engine::SystemLanguage Application::SystemLanguage() {
    const ApplicationState& state = State();
    if (state.languageOverride) return *state.languageOverride;
    // The POSIX variables in their order of precedence (an empty variable counts as unset), then what
    // else the desktop reports as preferred (SDL adds LANGUAGE, and platform settings elsewhere).
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Env(name);
        // The first variable that is set decides, even if its language is not recognised; SDL is
        // asked only when all three are empty.
        if (!value.empty()) return LanguageOfLocale(value);
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        Engine::SystemLanguage found = SystemLanguage::Unknown;
        // The list ends at an entry without a language, and the first recognised one wins. The
        // country may be null; "de" with "CH" is looked up as "de_CH".
        for (SDL_Locale* l = locales; l->language && found == SystemLanguage::Unknown; ++l) {
            std::string tag = l->language;
            if (l->country) tag += std::string("_") + l->country;
            found = LanguageOfLocale(tag);
        }
        SDL_free(locales);
        return found;
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguage(Engine::SystemLanguage language) {
    // Unknown counts as an override too; only ClearSystemLanguage returns to detection.
    State().languageOverride = language;
}

void Application::ClearSystemLanguage() {
    State().languageOverride.reset();
}

Engine::SystemLanguage Application::LanguageOfLocale(std::string_view locale) {
    // The qualifier is needed: without it the name would find this member and call itself forever.
    return Engine::LanguageOfLocale(locale);
}

std::string Application::DeviceModel() {
    std::optional<std::string> name = ReadAllText("/sys/devices/virtual/dmi/id/product_name");
    std::string model = name ? Trimmed(*name) : std::string();
    return model.empty() ? "PC" : model;
}

std::string Application::OperatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return Platform();
    return std::string(info.sysname) + " " + info.release;
}

// The flag is raised before the handler runs, so the handler can see it, or cancel the quit with
// ResetQuitRequest.
void Application::Quit() {
    ApplicationState& state = State();
    state.quitRequested = true;
    // A handler that quits again (or a second Quit from inside it) must not recurse.
    if (state.inQuitHandler || !state.quitHandler) return;
    std::function<void()> handler = state.quitHandler;  // the handler may replace itself
    // Lowers the flag even if the handler throws; otherwise later calls to Quit would never run a
    // handler again.
    struct Reentry {
        bool& flag;
        ~Reentry() { flag = false; }
    } reentry{state.inQuitHandler};
    state.inQuitHandler = true;
    handler();
}

bool Application::IsQuitRequested() {
    return State().quitRequested;
}

void Application::ResetQuitRequest() {
    State().quitRequested = false;
}

void Application::SetQuitHandler(std::function<void()> handler) {
    State().quitHandler = std::move(handler);
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative rates are all stored as -1, so readers have one value to test for.
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

}  // namespace Engine
