// UrlOpener: hands a link to the system (browser, mail client).
//
// Only http, https and mailto links are opened; anything else is refused with a warning and returns false.
// The link goes to `xdg-open` as a single argument, spawned without a shell, and the call does not wait
// for it. Tests install a handler that records links instead (nothing is launched while one is set):
//
//     std::vector<std::string> opened;
//     UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
//     ...
//     UrlOpener::SetHandler(nullptr);
//
// A link that no program opened (the opener could not be started, or ended with a failure because no
// browser or mail program is set up) is remembered; TakeFailures() hands those links over once, so the
// screen that asked can show the address for copying. The opener ends on its own time: its failure may
// arrive a few frames after Open returned true.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class UrlOpener {
public:
    // True when the link was accepted and handed on (not that a program showed it).
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
    static void SetHandler(std::function<void(const std::string&)> handler);
    // Links no program opened since the last call, oldest first (any thread may add to them).
    static std::vector<std::string> TakeFailures();
    static void ReportFailure(const std::string& url);
};

}  // namespace Engine
