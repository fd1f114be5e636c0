#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// A new tab, without a handle back to the game's page.
// clang-format off
EM_JS(void, OpenInBrowser, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// clang-format on
#endif

extern char** environ;

namespace Engine {

namespace {

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> h;
    return h;
}

}  // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon + 1 == url.size()) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool web = (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 &&
               url.size() > colon + 3;
    if (!web && scheme != "mailto") return false;
    // Control characters and spaces have no place in a link and could confuse the program it goes to.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void UrlOpener::SetHandler(std::function<void(const std::string&)> handler) {
    Handler() = std::move(handler);
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refusing to open a link that is not http, https or mailto: " + url);
        return false;
    }
    if (Handler()) {
        Handler()(url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    OpenInBrowser(url.c_str());
    return true;
#else
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("Cannot open the link " + url + ": xdg-open could not be started");
        return false;
    }
    // Reap the child when it ends so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace Engine
