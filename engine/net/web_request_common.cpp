// What the desktop's and the browser's transports share: making and finishing a request, the URL check,
// and the system's registration.
#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/resources.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/render/texture.h"

namespace Engine {

bool WebRequest::IsWebUrl(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() == colon + 3) return false;
    // The unsigned parameter matters: as negative chars, bytes from 0x80 up would pass the c <=
    // 0x20 test and be rejected as control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

WebRequest::WebRequest(std::string url, Kind kind, Options options)
    : url_(std::move(url)), kind_(kind), options_(options) {}

// The result is never null. A request that cannot start comes back already done, with its error
// set.
std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, Kind kind, const Options& options) {
    std::shared_ptr<WebRequest> r(new WebRequest(url, kind, options));
    if (!IsWebUrl(url)) {
        r->Finish("only http and https URLs can be fetched: " + url);
        return r;
    }
    WebRequestSystem* system = WebRequestSystem::Current();
    if (!system) {
        r->Finish("no engine runtime to run the request");
        return r;
    }
    std::string error;
    // Add runs only if OpenTransfer succeeded. If Add refuses, Finish frees the handle that was
    // opened.
    if (!r->OpenTransfer(error) || !system->Add(r, error)) r->Finish(error);
    return r;
}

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

// The first call decides the outcome and later ones are ignored. An image is decoded only when the
// transfer had no error, and a failed decode becomes the request's error. done_ is set last, after
// the texture and error are in place.
void WebRequest::Finish(std::string error) {
    if (done_) return;
    CloseTransfer();
    if (error.empty() && kind_ == Kind::Image) {
        auto texture = std::make_unique<Texture2D>();
        if (texture->LoadImage(body_))
            texture_ = static_cast<Texture2D*>(Resources::Adopt(std::move(texture)));
        else
            error = "the response is not an image that can be decoded";
    }
    error_ = std::move(error);
    done_ = true;
}

// ---- system ----

namespace {
WebRequestSystem*& CurrentSystem() {
    static WebRequestSystem* s = nullptr;
    return s;
}
// The variable exists for its initialiser, which registers the factory during static
// initialisation.
const bool registered = [] {
    Runtime::RegisterSystemFactory(50, [](Runtime&) { return std::make_unique<WebRequestSystem>(); });
    return true;
}();
}  // namespace

WebRequestSystem::WebRequestSystem() {
    CurrentSystem() = this;
}

WebRequestSystem::~WebRequestSystem() {
    // Pending handles must leave the multi handle before CloseTransport destroys it.
    OnShutdown();
    CloseTransport();
    // A system constructed later may have replaced this one as current, and its entry must stay.
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

WebRequestSystem* WebRequestSystem::Current() {
    return CurrentSystem();
}

}  // namespace Engine
