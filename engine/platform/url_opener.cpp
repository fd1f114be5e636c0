/*
 * Checks a link against the rules for web pages or for mail, then passes it on: to an installed
 * handler, to a new tab in the browser build, or to a spawned `xdg-open`. Open and OpenMail differ
 * in the check they make and share Launch for the rest. After a spawn, a detached thread waits for
 * the program and puts the link on a failure list if it ended badly; TakeFailures drains that
 * list. Several threads may touch the list, so adding and draining take the same lock.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/platform/log.h"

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

// Built on first use, whichever thread comes first. Hold it for every touch of Failures().
std::mutex& FailureLock() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& Failures() {
    static std::vector<std::string> failed;
    return failed;
}

bool NoSpaceOrControl(std::string_view text) {
    // Spaces and control characters have no place in a link and could confuse the program it goes to.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Launch(const std::string& url) {
    // An installed handler replaces the launch entirely and runs on the caller's thread before
    // Launch returns.
    if (Handler()) {
        Handler()(url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    OpenInBrowser(url.c_str());
    return true;
#else
    std::string program = "xdg-open";
    // argv takes writable char pointers, hence the string copy of the name and the const_cast; the
    // null pointer ends the list.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself; anything but zero means there is no child to
    // wait for.
    if (rc != 0) {
        Log::Error("Cannot open the link " + Log::Clip(url) + ": xdg-open could not be started");
        UrlOpener::ReportFailure(url);
        return false;
    }
    // Reap the child when it ends so it does not linger as a zombie; a failed opener is reported.
    std::thread([pid, url] {
        int status = 0;
        // A child killed by a signal has WIFEXITED false and counts as failed, like a non-zero
        // exit code.
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            UrlOpener::ReportFailure(url);
    }).detach();
    return true;
#endif
}

}  // namespace

std::vector<std::string> UrlOpener::TakeFailures() {
    std::lock_guard<std::mutex> lock(FailureLock());
    // Swapped out under the lock, so a failure arriving meanwhile lands in the next batch instead
    // of being lost.
    return std::exchange(Failures(), {});
}

void UrlOpener::ReportFailure(const std::string& url) {
    std::lock_guard<std::mutex> lock(FailureLock());
    if (Failures().size() < 16) Failures().push_back(url);  // a screen shows one; a few are plenty
}

bool UrlOpener::IsWebLink(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // Being longer than the 8 bytes of the scheme also makes the read of url[8] below valid.
    if (url.size() <= kScheme.size() || url.size() > kMaxLinkBytes || !NoSpaceOrControl(url)) return false;
    std::string scheme(url.substr(0, kScheme.size()));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == kScheme && url[kScheme.size()] != '/';
}

bool UrlOpener::IsMailAddress(std::string_view address) {
    constexpr std::string_view kForbidden = "?&#%,/:;<>\"()\\[]";
    const size_t at = address.find('@');
    return !address.empty() && address.size() <= kMaxAddressBytes && NoSpaceOrControl(address) &&
           at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string_view::npos &&
           address.find_first_of(kForbidden) == std::string_view::npos;
}

bool UrlOpener::IsMailLink(std::string_view link) {
    constexpr std::string_view kScheme = "mailto:";
    if (link.size() > kMaxLinkBytes || !link.starts_with(kScheme)) return false;
    const std::string_view rest = link.substr(kScheme.size());
    const size_t query = rest.find('?');
    // Without a '?', query is npos and substr takes all of the rest as the address.
    if (!IsMailAddress(rest.substr(0, query))) return false;
    if (query == std::string_view::npos) return true;
    // name=value pairs of escaped text only: a value cannot smuggle in another field.
    for (unsigned char c : rest.substr(query + 1)) {
        const bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%' ||
                           c == '=' || c == '&';
        if (!plain) return false;
    }
    return true;
}

void UrlOpener::SetHandler(std::function<void(const std::string&)> handler) {
    Handler() = std::move(handler);
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warning("Refusing to open a link that is not an https address: " + Log::Clip(url));
        return false;
    }
    return Launch(url);
}

bool UrlOpener::OpenMail(const std::string& link) {
    if (!IsMailLink(link)) {
        Log::Warning("Refusing to open a mail link that does not go to one plain address: " +
                     Log::Clip(link));
        return false;
    }
    return Launch(link);
}

}  // namespace Engine
