// UrlOpener: hands a link to the system (browser, mail client).
//
// Two kinds of link leave the app, each through its own door:
//   Open(url)        a web or store page: https only ("https://" and a host), never mailto, plain http or
//                    anything else;
//   OpenMail(link)   a mail link as MailtoLink (toolkit/ui/url_escape.h) builds it: "mailto:" + a plain
//                    address (IsMailAddress) + an optional query of percent-escaped values only, so that
//                    neither a data file nor a server can add recipients, headers or attachments.
// Links longer than kMaxLinkBytes, or holding spaces or control characters, are refused by both. A
// refused link is logged as a warning (its text cut to a readable length) and the call returns false.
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

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class UrlOpener {
public:
    static constexpr size_t kMaxLinkBytes = 8192;
    static constexpr size_t kMaxAddressBytes = 254;

    // True when the link was accepted and handed on (not that a program showed it).
    static bool Open(const std::string& url);
    static bool OpenMail(const std::string& link);

    static bool IsWebLink(std::string_view url);
    static bool IsMailLink(std::string_view link);
    // One "@" with text on both sides, at most kMaxAddressBytes, and none of ? & # % , / : ; < > " ( )
    // \ [ ], spaces or control characters: nothing a mail program would read as more than one recipient.
    static bool IsMailAddress(std::string_view address);
    static void SetHandler(std::function<void(const std::string&)> handler);
    // Links no program opened since the last call, oldest first (any thread may add to them).
    static std::vector<std::string> TakeFailures();
    static void ReportFailure(const std::string& url);
};

}  // namespace Engine
