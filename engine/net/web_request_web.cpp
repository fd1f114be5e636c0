// The browser build's WebRequest: the browser's own fetch (emscripten_fetch, over XMLHttpRequest) instead
// of curl. Completions are only noted by the browser's callbacks and handled by WebRequestSystem::Poll
// at the start of the next frame, as on the desktop. A request to another host needs that host's consent
// (CORS headers); without it the browser reports a failed request, whatever the host answered.
// Redirects are followed by the browser, which has no limit to set. Built instead of web_request.cpp
// when WORBEL_WEB is on.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"

namespace Engine {

namespace {

// Transfers the browser has ended since the last poll, with their ids: a closed transfer's memory may
// be reused, so an entry counts only while a running request still holds that transfer under that id.
std::vector<std::pair<emscripten_fetch_t*, unsigned>>& Ended() {
    static std::vector<std::pair<emscripten_fetch_t*, unsigned>> ended;
    return ended;
}

void NoteEnded(emscripten_fetch_t* fetch) {
    Ended().emplace_back(fetch, fetch->id);
}

}  // namespace

WebRequest::~WebRequest() {
    if (easy_) emscripten_fetch_close(static_cast<emscripten_fetch_t*>(easy_));
}

bool WebRequest::OpenTransfer(std::string&) {
    return true;  // the system starts the browser's fetch when it takes the request
}

size_t WebRequest::Write(char*, size_t, size_t, void*) {
    return 0;  // the browser's fetch delivers the body whole
}

void WebRequest::Abort() {
    if (done_) return;
    if (WebRequestSystem* system = WebRequestSystem::Current()) system->Remove(*this);
    Finish("aborted");
}

void WebRequest::CloseTransfer() {
    if (!easy_) return;
    auto* fetch = static_cast<emscripten_fetch_t*>(easy_);
    easy_ = nullptr;
    emscripten_fetch_close(fetch);  // aborts it when still running
}

// ---- system ----

void WebRequestSystem::CloseTransport() {}  // the browser owns its transfers

bool WebRequestSystem::Add(const std::shared_ptr<WebRequest>& request, std::string& error) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, request->options_.timeoutMs));
    attr.onsuccess = NoteEnded;
    attr.onerror = NoteEnded;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url_.c_str());
    if (!fetch) {
        error = "the browser refused to start the request";
        return false;
    }
    request->easy_ = fetch;
    active_.push_back(request);
    return true;
}

void WebRequestSystem::Remove(WebRequest& request) {
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == &request; }),
        active_.end());
}

void WebRequestSystem::Poll() {
    std::vector<std::pair<emscripten_fetch_t*, unsigned>> ended;
    ended.swap(Ended());
    for (const auto& [fetch, id] : ended) {
        std::shared_ptr<WebRequest> request;
        for (const auto& r : active_)
            if (r->easy_ == fetch && fetch->id == id) request = r;
        if (!request) continue;  // aborted or closed meanwhile
        request->responseCode_ = fetch->status;
        std::string error;
        if (fetch->status == 0) {
            error = "the request failed (no answer, or the host does not let this page read it)";
        } else if (fetch->status >= 400) {
            error = "HTTP error " + std::to_string(fetch->status);
        } else if (fetch->numBytes > request->options_.maxBytes) {
            error = "the response is larger than " + std::to_string(request->options_.maxBytes) + " bytes";
        } else {
            request->body_.assign(fetch->data, fetch->data + fetch->numBytes);
        }
        Remove(*request);
        request->Finish(std::move(error));
    }
}

void WebRequestSystem::OnShutdown() {
    std::vector<std::shared_ptr<WebRequest>> pending;
    pending.swap(active_);
    for (auto& r : pending) r->Finish("aborted");
    Ended().clear();
}

}  // namespace Engine
