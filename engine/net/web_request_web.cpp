// The browser build's WebRequest: there is no curl in the browser, and fetching across origins needs the
// other host's consent (CORS), so requests end at once with an error the callers already handle (the
// promotion falls back to what it has). Built instead of web_request.cpp when WORBEL_WEB is on.
#include "engine/core/resources.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/render/texture.h"

namespace Engine {

WebRequest::WebRequest(std::string url, Kind kind, Options options)
    : url_(std::move(url)), kind_(kind), options_(options) {}

WebRequest::~WebRequest() = default;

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

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, Kind kind, const Options& options) {
    std::shared_ptr<WebRequest> r(new WebRequest(url, kind, options));
    r->Finish("web requests are not available in the browser build: " + url);
    return r;
}

size_t WebRequest::Write(char*, size_t, size_t, void*) {
    return 0;
}

void WebRequest::Abort() {
    Finish("aborted");
}

void WebRequest::Finish(std::string error) {
    if (done_) return;
    error_ = std::move(error);
    done_ = true;
}

namespace {
WebRequestSystem*& CurrentSystem() {
    static WebRequestSystem* s = nullptr;
    return s;
}
}  // namespace

WebRequestSystem::WebRequestSystem() {
    CurrentSystem() = this;
}

WebRequestSystem::~WebRequestSystem() {
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

WebRequestSystem* WebRequestSystem::Current() {
    return CurrentSystem();
}

bool WebRequestSystem::Add(const std::shared_ptr<WebRequest>&, std::string& error) {
    error = "web requests are not available in the browser build";
    return false;
}

void WebRequestSystem::Remove(WebRequest&) {}

void WebRequestSystem::Poll() {}

void WebRequestSystem::OnShutdown() {}

}  // namespace Engine
