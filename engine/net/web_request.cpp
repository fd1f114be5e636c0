#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/net/web_request_system.h"

namespace Engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebRequest::~WebRequest() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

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
    GlobalInit();
    CURL* easy = curl_easy_init();
    if (!easy) {
        r->Finish("cannot create the transfer");
        return r;
    }
    r->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->curlError_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
    std::string error;
    if (!system->Add(r, error)) r->Finish(error);
    return r;
}

size_t WebRequest::Write(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    size_t n = size * count;
    if (r->body_.size() + n > r->options_.maxBytes) {
        r->oversize_ = true;
        return 0;  // makes curl end the transfer with a write error
    }
    r->body_.insert(r->body_.end(), data, data + n);
    return n;
}

void WebRequest::Abort() {
    if (done_) return;
    if (WebRequestSystem* system = WebRequestSystem::Current(); system && easy_) system->Remove(*this);
    Finish("aborted");
}

void WebRequest::CloseTransfer() {
    if (!easy_) return;
    curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
}

// ---- system ----

void WebRequestSystem::CloseTransport() {
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

bool WebRequestSystem::Add(const std::shared_ptr<WebRequest>& request, std::string& error) {
    if (!multi_) {
        multi_ = curl_multi_init();
        if (!multi_) {
            error = "cannot start the transfer engine";
            return false;
        }
    }
    CURLMcode code = curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    if (code != CURLM_OK) {
        error = curl_multi_strerror(code);
        return false;
    }
    active_.push_back(request);
    return true;
}

void WebRequestSystem::Remove(WebRequest& request) {
    if (multi_ && request.easy_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == &request; }),
        active_.end());
}

void WebRequestSystem::Poll() {
    if (!multi_ || active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        WebRequest* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        if (!raw) continue;
        // Keep it alive past its removal from the active list.
        std::shared_ptr<WebRequest> request;
        for (const auto& r : active_)
            if (r.get() == raw) request = r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &raw->responseCode_);
        std::string error;
        if (raw->oversize_ || result == CURLE_FILESIZE_EXCEEDED) {
            error = "the response is larger than " + std::to_string(raw->options_.maxBytes) + " bytes";
        } else if (result != CURLE_OK) {
            error =
                raw->curlError_[0] ? std::string(raw->curlError_) : std::string(curl_easy_strerror(result));
            if (result == CURLE_OPERATION_TIMEDOUT) error = "timed out: " + error;
        } else if (raw->responseCode_ >= 400) {
            error = "HTTP error " + std::to_string(raw->responseCode_);
        }
        Remove(*raw);
        raw->Finish(std::move(error));
    }
}

void WebRequestSystem::OnShutdown() {
    std::vector<std::shared_ptr<WebRequest>> pending;
    pending.swap(active_);
    for (auto& r : pending) {
        if (multi_ && r->easy_)
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r->easy_));
        r->Finish("aborted");
    }
}

}  // namespace Engine
