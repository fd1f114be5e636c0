/*
 * Percent-encodes text byte by byte and builds mailto links from it, checking the address before
 * anything is joined.
 */
#include "toolkit/ui/url_escape.h"

#include "engine/platform/url_opener.h"

namespace StudioWorbel::Tools {

std::string EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // In the worst case each byte becomes three characters, so the string never regrows.
    out.reserve(text.size() * 3);
    // Unsigned keeps bytes from 0x80 up positive, so c >> 4 stays within 0 to 15: the bytes C3 A9
    // become %C3%A9.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> MailtoLink(std::string_view address, std::string_view subject,
                                      std::string_view body) {
    // The address is joined unescaped, so this test has to come first.
    if (!Engine::UrlOpener::IsMailAddress(address)) return std::nullopt;
    return "mailto:" + std::string(address) + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

}  // namespace StudioWorbel::Tools
