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
#pragma once

#include <functional>
#include <string>

namespace Engine {

class UrlOpener {
public:
    // True when the link was accepted and handed on (not that a program showed it).
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
    static void SetHandler(std::function<void(const std::string&)> handler);
};

}  // namespace Engine
