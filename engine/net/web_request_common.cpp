// What the desktop's and the browser's transports share: the request's making and the URL check.
#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/net/web_request.h"

namespace Engine {

bool WebRequest::IsWebUrl(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() == colon + 3) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

WebRequest::WebRequest(std::string url, Kind kind, Options options)
    : url_(std::move(url)), kind_(kind), options_(options) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return Start(url, Kind::Data, Options{});
}
std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Options& options) {
    return Start(url, Kind::Data, options);
}
std::shared_ptr<WebRequest> WebRequest::GetTexture(const std::string& url) {
    return Start(url, Kind::Image, Options{});
}
std::shared_ptr<WebRequest> WebRequest::GetTexture(const std::string& url, const Options& options) {
    return Start(url, Kind::Image, options);
}

}  // namespace Engine
