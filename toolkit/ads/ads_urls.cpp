/*
 * Decides which server addresses may be fetched or opened and derives local file names from them.
 * IsFetchable and IsOpenable combine the same three tests and differ only in the schemes they
 * accept. AssetFileName builds a name from a fixed word, an index and the result of UrlExtension,
 * so a short alphanumeric extension is all that a URL contributes to it.
 */
#include "toolkit/ads/ads_urls.h"

#include <cctype>

#include "toolkit/misc/game_actions.h"

namespace StudioWorbel::Ads {

namespace {

constexpr size_t kMaxExtension = 8;

// The scheme in lower case, "" when the text does not start with one followed by "://".
std::string SchemeOf(std::string_view url) {
    // A separator at position 0 means an empty scheme and is refused like a missing one.
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return "";
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    }
    return Tools::GameActions::ToLower(std::string(url.substr(0, colon)));
}

// Something after "scheme://" that could be a host.
bool HasHost(std::string_view url) {
    // The URL must contain "://", otherwise npos + 3 wraps round to 2. Callers ensure this by
    // testing SchemeOf first in the same && chain.
    const size_t start = url.find("://") + 3;
    return start < url.size() && url[start] != '/' && url[start] != '?' && url[start] != '#';
}

bool HasNoControlCharacters(std::string_view url) {
    // Space counts as forbidden too, while bytes above 0x7f pass. The cast matters where char is
    // signed, since those bytes would otherwise compare as negative.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string UrlExtension(std::string_view url) {
    std::string_view path = url;
    // Query and fragment go first, so slashes and dots inside them cannot be taken for the path:
    // "/c.png?u=/x.exe" still gives ".png". Without either mark, npos keeps the whole text.
    path = path.substr(0, path.find_first_of("?#"));
    if (const size_t scheme = path.find("://"); scheme != std::string_view::npos) {
        // Past the host: an address without a path has no file name to take an extension from.
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    const size_t slash = path.rfind('/');
    const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The last dot counts, so "a.tar.gz" gives ".gz".
    const size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos) return "";
    const std::string_view extension = segment.substr(dot + 1);
    // An overlong extension is dropped as a whole, not shortened.
    if (extension.empty() || extension.size() > kMaxExtension) return "";
    // std::isalnum follows the C locale and may accept bytes above 0x7f, hence the separate ASCII
    // test.
    for (char c : extension)
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7f) return "";
    return "." + std::string(extension);
}

std::string AssetFileName(AdsAssetType kind, int index, std::string_view url) {
    const std::string extension = UrlExtension(url);
    switch (kind) {
        case AdsAssetType::stamp:
            return "stamp" + extension;
        case AdsAssetType::button:
            return "button_image_" + std::to_string(index) + extension;
        case AdsAssetType::video:
            return "video" + std::to_string(index) + extension;
    }
    // Reached only by a value outside the enumerators.
    return "";
}

const char* AssetFolder(AdsAssetType kind) {
    switch (kind) {
        case AdsAssetType::stamp:
            return "Stamp";
        case AdsAssetType::button:
            return "Buttons";
        case AdsAssetType::video:
            return "Videos";
    }
    return "";
}

bool IsJpegExtension(std::string_view extension) {
    const std::string lower = Tools::GameActions::ToLower(std::string(extension));
    return lower == ".jpg" || lower == ".jpeg";
}

bool IsFetchable(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    return (scheme == "http" || scheme == "https") && HasHost(url) && HasNoControlCharacters(url);
}

bool IsOpenable(std::string_view url) {
    return SchemeOf(url) == "https" && HasHost(url) && HasNoControlCharacters(url);
}

}  // namespace StudioWorbel::Ads
