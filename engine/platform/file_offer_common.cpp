// The part of FileOffer that the desktop and the browser share.
#include <algorithm>
#include <cctype>

#include "engine/platform/file_offer.h"

namespace Engine {

bool FileOffer::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    const auto allowed = [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '.' || c == '_' || c == '-' || c == '(' || c == ')';
    };
    if (!std::all_of(name.begin(), name.end(),
                     [&](char c) { return static_cast<unsigned char>(c) < 0x80 && allowed(c); }))
        return false;
    // A leading dot hides the file; trailing dots and spaces vanish on some file systems.
    const auto edge = [](char c) { return c == ' ' || c == '.'; };
    return !edge(name.front()) && !edge(name.back()) && name.find("..") == std::string_view::npos;
}

}  // namespace Engine
